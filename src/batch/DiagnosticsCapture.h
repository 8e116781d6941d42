#pragma once

#include <cstddef>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>

namespace orvane {

// Routes what threads write to std::cerr: a thread inside a CaptureOnThisThread scope writes into
// its own text, every other thread to the real standard error. Lets parallel workers keep the
// one-line diagnostics of the curve calculations with the file they belong to.
//
// Install one on the thread that owns standard output (the main thread) before the workers start
// and let it go after they have ended; it puts the old buffer of std::cerr back when destroyed.
// While it lives std::cerr is not tied to std::cout: a tied stream flushes std::cout before each
// write, which from a worker thread would write the owner's half-made lines at the same time as
// the owner. The owner's own writes still flush std::cout first, and what another thread writes
// outside a capture is held and written by the owner at its next write (or at the end).
class CerrRouter : public std::streambuf {
  public:
    CerrRouter();
    ~CerrRouter() override;
    CerrRouter(const CerrRouter&) = delete;
    CerrRouter& operator=(const CerrRouter&) = delete;

    // While it lives, std::cerr output of the current thread goes to `sink`. With a
    // `linePrefix`, every line starts with it and then, when the thread computes a sensor's
    // feature (DiagnosticSensorScope), with "Sensor-<index>: ", so that a line such as "Standard
    // deviation of flush is zero, ..." says where it comes from.
    class CaptureOnThisThread {
      public:
        explicit CaptureOnThisThread(std::string& sink, std::string linePrefix = {});
        ~CaptureOnThisThread();
        CaptureOnThisThread(const CaptureOnThisThread&) = delete;
        CaptureOnThisThread& operator=(const CaptureOnThisThread&) = delete;

      private:
        friend class CerrRouter;
        void append(const char* s, std::size_t n);

        std::string& sink_;
        std::string prefix_;
        bool atLineStart_ = true;
        CaptureOnThisThread* previous_;
    };

  protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    bool onOwner() const { return std::this_thread::get_id() == owner_; }
    // On the owner: flushes std::cout, then writes what other threads left. Holds mutex_.
    void writePendingLocked();

    std::streambuf* original_;
    std::ostream* tie_;
    std::thread::id owner_;
    std::mutex mutex_;     // for pending_ and the writes to the real standard error
    std::string pending_;  // written by other threads outside a capture, for the owner to write
};

}  // namespace orvane
