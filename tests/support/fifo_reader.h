// Reads everything written into a FIFO while a test runs (POSIX only), without ever
// hanging: the FIFO is held open from both ends from the start, so whoever writes it
// opens it at once, and Finish ends the read even when nobody wrote it (a program that
// replaced the FIFO with a file instead).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

namespace testsupport {

class FifoReader {
 public:
  explicit FifoReader(const std::filesystem::path& fifo) {
    readEnd_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (readEnd_ >= 0) keepOpen_ = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    reader_ = std::thread([this] {
      char buffer[4096];
      for (;;) {
        pollfd p{readEnd_, POLLIN, 0};
        if (readEnd_ < 0 || ::poll(&p, 1, -1) < 0) return;
        ssize_t n = ::read(readEnd_, buffer, sizeof buffer);
        if (n > 0) bytes_.append(buffer, static_cast<size_t>(n));
        else if (n == 0) return;  // every write end closed, ours too
      }
    });
  }
  ~FifoReader() { Finish(); }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  // Closes the test's own write end and waits for the rest; what was written.
  const std::string& Finish() {
    if (keepOpen_ >= 0) ::close(keepOpen_);
    keepOpen_ = -1;
    if (reader_.joinable()) reader_.join();
    if (readEnd_ >= 0) ::close(readEnd_);
    readEnd_ = -1;
    return bytes_;
  }

 private:
  int readEnd_ = -1;
  int keepOpen_ = -1;
  std::string bytes_;
  std::thread reader_;
};

}  // namespace testsupport
