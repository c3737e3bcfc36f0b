// reelbo.exe: registers the common controls and runs the main dialog; its end code is the
// exit code (1 after a normal close, 0 after a preset-file error).
#include <windows.h>

#include "win32/dialog_host_win32.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  win32::RegisterCommonControls();
  return win32::RunMainDialog(instance);
}
