/*
 * Computes SHA-256 digests as hexadecimal text, from bytes in memory or from a file read in
 * pieces. Both functions drive a Digest in the same order: construct, update any number of times,
 * then hex once. A libcrypto failure surfaces as std::bad_alloc, while a file that cannot be read
 * gives an empty result.
 */
#include "nn/Sha256.h"

#include <openssl/evp.h>

#include <memory>
#include <new>

#include "io/BoundedRead.h"

namespace orvane {

namespace {

// One SHA-256 computation through libcrypto's EVP interface, which picks the processor's SHA
// instructions where it has them.
class Digest {
  public:
    Digest() : context_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
        if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1) {
            throw std::bad_alloc();
        }
    }
    void update(const void* data, std::size_t size) {
        if (EVP_DigestUpdate(context_.get(), data, size) != 1) throw std::bad_alloc();
    }
    // Finalising ends the computation, so neither update nor a second hex may follow on the same
    // object.
    std::string hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(context_.get(), digest, &size) != 1) throw std::bad_alloc();
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string out;
        out.reserve(2 * size);
        for (unsigned int i = 0; i < size; ++i) {
            // The high four bits come first: the byte 0xAF is written as "af".
            out += kDigits[digest[i] >> 4];
            out += kDigits[digest[i] & 0xF];
        }
        return out;
    }

  private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;
};

}  // namespace

std::string sha256Hex(std::string_view bytes) {
    Digest d;
    d.update(bytes.data(), bytes.size());
    return d.hex();
}

std::optional<std::string> sha256OfFile(const std::string& path, std::string* error,
                                        std::uint64_t maxBytes) {
    io::BoundedFile file(path, maxBytes);
    Digest d;
    if (file.isOpen()) {
        // Not cleared: only what is read into it is touched.
        auto buffer = std::make_unique_for_overwrite<char[]>(std::size_t{1} << 20);
        for (;;) {
            const std::optional<std::size_t> n = file.read(buffer.get(), std::size_t{1} << 20);
            // An empty optional is a failed read and 0 is the end of the data; the check after the
            // loop tells them apart.
            if (!n || *n == 0) break;
            d.update(buffer.get(), *n);
        }
    }
    // Asked again after reading, so that a file no longer open by then gives its reason and not
    // the digest of the part already read.
    if (!file.isOpen()) {
        if (error) *error = file.reason("this file");
        return std::nullopt;
    }
    return d.hex();
}

}  // namespace orvane
