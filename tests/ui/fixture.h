// A temporary program directory (for the INI file and preset.dat) and a fresh dialog.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "memory_host.h"
#include "settings/settings.h"

namespace testui {

// The report the generation step makes for s with manual input; empty when none.
std::string ReportFor(const settings::Settings& s);

class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes bytes as preset.dat beside the program.
  void WritePresets(std::string_view bytes);
  // Writes bytes as the program's INI file.
  void WriteIni(std::string_view bytes);
  std::filesystem::path IniPath() const;
  std::filesystem::path Dir() const { return dir_; }
  // The whole content of a file, or "<missing>".
  static std::string ReadAll(const std::filesystem::path& path);

  MemoryHost host;

 private:
  std::filesystem::path dir_;
};

}  // namespace testui
