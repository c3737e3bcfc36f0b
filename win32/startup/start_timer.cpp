// start_timer.exe RUNS PROGRAM... : starts the programs in turn, RUNS rounds, and prints
// for each start "NAME MICROSECONDS", the time from CreateProcess to the first moment the
// program's dialog has a nonempty control 1000 (reelbo.exe's report box) and answers a
// message. Each program is then closed as the user closes it (the dialog's cancel command)
// and waited for, so the next start finds the machine as quiet as the first. A round of
// warm-up comes first, its lines starting with "warmup": under Wine the first window of a
// session starts the desktop process (explorer.exe, with the shell's libraries), a cost of
// the session that no program should be charged with. A start that shows no filled box
// within 60 s prints "NAME failed" and exits 1.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
  DWORD processId;
  HWND dialog;
};

BOOL CALLBACK FindFilledDialog(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId) return TRUE;
  HWND box = GetDlgItem(window, 1000);
  if (box == nullptr) return TRUE;
  DWORD_PTR length = 0;
  if (SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length) && length > 0) {
    search->dialog = window;
    return FALSE;
  }
  return TRUE;
}

// Microseconds from CreateProcess to a filled box; -1 on failure.
long long TimeStart(const wchar_t* program) {
  std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return -1;
  }
  Search search{process.dwProcessId, nullptr};
  long long elapsed = -1;
  for (;;) {
    EnumWindows(FindFilledDialog, reinterpret_cast<LPARAM>(&search));
    QueryPerformanceCounter(&now);
    const long long us = (now.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart;
    if (search.dialog != nullptr) {
      elapsed = us;
      break;
    }
    if (us > 60000000 || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
    Sleep(1);
  }
  if (search.dialog != nullptr) PostMessageW(search.dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 2);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return elapsed;
}

const wchar_t* BaseName(const wchar_t* path) {
  const wchar_t* name = path;
  for (const wchar_t* p = path; *p != L'\0'; ++p) {
    if (*p == L'\\' || *p == L'/') name = p + 1;
  }
  return name;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: start_timer.exe RUNS PROGRAM...\n", stderr);
    return 2;
  }
  const int runs = _wtoi(argv[1]);
  GetDesktopWindow();
  for (int round = 0; round <= runs; ++round) {
    for (int i = 2; i < argc; ++i) {
      long long us = TimeStart(argv[i]);
      if (us < 0) {
        std::printf("%ls failed\n", BaseName(argv[i]));
        return 1;
      }
      std::printf("%s%ls %lld\n", round == 0 ? "warmup " : "", BaseName(argv[i]), us);
      std::fflush(stdout);
    }
  }
  return 0;
}
