// The yardsticks of the start-up measurement (scripts/startup-windows.sh): the least a
// MinGW-w64 dialog program does to show a text, a modal dialog from template 101 whose
// edit 1000 is filled while it initialises. The ids match reelbo.exe's report box, so
// one probe times them all. Built three times: with a template of that one edit (the
// trivial dialog), with that template and reelbo.exe's manifest (the same edit with the
// visual styles of the common controls 6), and with reelbo.exe's own template and manifest
// (REELBO_TEMPLATE: the cost of the window alone, without anything the program does).
#include <windows.h>
#ifdef REELBO_TEMPLATE
#include <commctrl.h>
#endif

namespace {

INT_PTR CALLBACK TrivialDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemTextW(dialog, 1000, L"[判別手順]\r\n");
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 1);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
#ifdef REELBO_TEMPLATE
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
#endif
  return static_cast<int>(DialogBoxParamW(instance, MAKEINTRESOURCEW(101), nullptr, TrivialDialogProc, 0));
}
