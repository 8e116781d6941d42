#pragma once

#include <cstddef>
#include <mutex>
#include <streambuf>
#include <string>

namespace orvane {

// Routes what threads write to std::cerr: a thread inside a CaptureOnThisThread scope writes into
// its own text, every other thread to the real standard error. Lets parallel workers keep the
// one-line diagnostics of the curve calculations with the file they belong to.
//
// Install one on the main thread before the workers start and let it go after they have ended;
// it puts the old buffer of std::cerr back when destroyed.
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
    std::streambuf* original_;
    std::mutex mutex_;  // for writes that pass through to the real standard error
};

}  // namespace orvane
