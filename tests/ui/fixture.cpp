/*
 * Gives each test an empty directory named after it and points the program path there, so presets
 * and settings stay apart from other tests' files.
 */
#include "fixture.h"

#include <fstream>

#include "platform/file_io.h"
#include "platform/program_path.h"
#include "report/generate.h"

namespace testui {

void DialogFixture::SetUp() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("reelbo_ui_") + info->test_suite_name() + "_" + info->name();
  // Parameterized names contain '/', which would nest directories; TearDown would then remove only
  // the innermost.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  dir_ = std::filesystem::temp_directory_path() / name;
  // Clears what a run that ended before TearDown left behind.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  platform::OverrideProgramFilePath(dir_ / "reelbo.exe");
}

void DialogFixture::TearDown() {
  platform::OverrideProgramFilePath({});
  // With an error code, a failed removal doesn't throw.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void DialogFixture::WritePresets(std::string_view bytes) {
  // The temporary stream closes with this statement, so the bytes are written before returning.
  std::ofstream(dir_ / "preset.dat", std::ios::binary) << bytes;
}

std::filesystem::path DialogFixture::IniPath() const { return dir_ / "reelbo.ini"; }

void DialogFixture::WriteIni(std::string_view bytes) {
  std::ofstream(IniPath(), std::ios::binary) << bytes;
}

std::string DialogFixture::ReadAll(const std::filesystem::path& path) {
  std::string bytes;
  return platform::ReadFileBytes(path, bytes) ? bytes : "<missing>";
}

std::string ReportFor(const settings::Settings& s) {
  report::Generation made = report::GenerateReport(s, {});
  // Copied because made's text ends with this call.
  return made.text ? std::string(made.text.get()) : std::string();
}

}  // namespace testui
