#include "win32/dialog_host_win32.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/wide_text.h"
#include "ui/control_ids.h"
#include "ui/dialog.h"

namespace win32 {

using platform::NarrowCp932;
using platform::WidenCp932;

SavePromptFunction gSavePromptForTests = nullptr;

namespace {

using GetSaveFileNameFunction = BOOL(WINAPI*)(LPOPENFILENAMEW);

// GetSaveFileNameW of the common dialog library, loaded from the system folder on the
// first call; null when it cannot be loaded.
GetSaveFileNameFunction SaveFileNameFunction() {
  static const GetSaveFileNameFunction function = []() -> GetSaveFileNameFunction {
    HMODULE library = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Systems without the search flags refuse them; the library is a known system one.
    if (library == nullptr) library = LoadLibraryW(L"comdlg32.dll");
    if (library == nullptr) return nullptr;
    FARPROC address = GetProcAddress(library, "GetSaveFileNameW");
    return reinterpret_cast<GetSaveFileNameFunction>(reinterpret_cast<void (*)()>(address));
  }();
  return function;
}

std::string WindowTextCp932(HWND window) {
  if (window == nullptr) return {};
  int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int got = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return NarrowCp932(text);
}

// ---------------------------------------------------------------------------
// Numeric edits

// Every spin of the dialog holds values of up to three digits.
constexpr int kSpinDigits = 3;
// A spin never gets narrower than this, whatever the font.
constexpr LONG kMinSpinWidth = 9;

// The width of kSpinDigits of the widest digit in the dialog's font, which the dialog
// manager gave every control. Measured once for all the numeric edits: each measurement
// costs the start a few calls to the window system.
LONG WidestNumberWidth(HWND dialog) {
  HDC dc = GetDC(dialog);
  if (dc == nullptr) return 0;
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
  LONG widest = 0;
  for (wchar_t digit = L'0'; digit <= L'9'; ++digit) {
    SIZE size{};
    if (GetTextExtentPoint32W(dc, &digit, 1, &size)) widest = std::max(widest, size.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  return widest * kSpinDigits;
}

RECT FormattingRect(HWND edit) {
  RECT r{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  return r;
}

// The spin sits on the right end of its edit, over the edit's right border, and the edit
// is narrowed to the rest. Sized in the template's dialog units, that rest can be too
// narrow for three digits of a font with wide digits (Wine's stand-in for the dialog
// font), which then shows the last digit cut off. Where the edit's own margins leave too
// little room, they are dropped; where even that is not enough, the spin gives up the
// missing pixels. Together the two keep the rectangle they had.
void FitNumberIntoEdit(HWND dialog, HWND spin, HWND edit, LONG needed) {
  RECT format = FormattingRect(edit);
  if (format.right - format.left >= needed) return;
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
  format = FormattingRect(edit);
  if (format.right - format.left >= needed) return;

  RECT editRect{}, spinRect{}, client{};
  GetWindowRect(edit, &editRect);
  GetWindowRect(spin, &spinRect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&editRect), 2);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&spinRect), 2);
  GetClientRect(edit, &client);
  // What the edit keeps between its client area and its text, and its border's width.
  const LONG inset = client.right - (format.right - format.left);
  const LONG border = std::max<LONG>((editRect.right - editRect.left - client.right) / 2, 0);
  const LONG left = editRect.left;
  const LONG right = std::max(editRect.right, spinRect.right);
  const LONG spinWidth = spinRect.right - spinRect.left;
  const LONG fitted = std::max(kMinSpinWidth, std::min(spinWidth, right - left - border - inset - needed));
  SetWindowPos(edit, nullptr, left, editRect.top, right - fitted + border - left, editRect.bottom - editRect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(spin, nullptr, right - fitted, spinRect.top, fitted, spinRect.bottom - spinRect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void FitNumbersIntoEdits(const Win32DialogHost& host) {
  const LONG needed = WidestNumberWidth(host.Window());
  for (const ui::SpinControl& control : ui::kSpinControls) {
    HWND spin = host.Control(control.spinId);
    HWND edit = host.Control(control.editId);
    if (spin != nullptr && edit != nullptr) FitNumberIntoEdit(host.Window(), spin, edit, needed);
  }
}

LONG ClampToLong(int64_t v) {
  return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---------------------------------------------------------------------------
// The preset selector

int ComboPresetList::AddSorted(const char* text) {
  std::wstring wide = WidenCp932(text);
  LRESULT position = SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  return position < 0 ? -1 : static_cast<int>(position);  // CB_ERR or CB_ERRSPACE
}

bool ComboPresetList::SetItemData(int position, presets::PresetChoice* choice) {
  return SendMessageW(combo_, CB_SETITEMDATA, static_cast<WPARAM>(position),
                      reinterpret_cast<LPARAM>(choice)) != CB_ERR;
}

void ComboPresetList::Select(int position) {
  SendMessageW(combo_, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

int ComboPresetList::Selected() const {
  LRESULT position = SendMessageW(combo_, CB_GETCURSEL, 0, 0);
  return position == CB_ERR ? -1 : static_cast<int>(position);
}

int ComboPresetList::Count() const {
  LRESULT count = SendMessageW(combo_, CB_GETCOUNT, 0, 0);
  return count < 0 ? 0 : static_cast<int>(count);
}

presets::PresetChoice* ComboPresetList::ItemData(int position) const {
  LRESULT data = SendMessageW(combo_, CB_GETITEMDATA, static_cast<WPARAM>(position), 0);
  if (data == CB_ERR) return nullptr;
  return reinterpret_cast<presets::PresetChoice*>(data);
}

std::string ComboPresetList::ItemText(int position) const {
  LRESULT length = SendMessageW(combo_, CB_GETLBTEXTLEN, static_cast<WPARAM>(position), 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  LRESULT got = SendMessageW(combo_, CB_GETLBTEXT, static_cast<WPARAM>(position),
                             reinterpret_cast<LPARAM>(text.data()));
  if (got < 0) return {};
  text.resize(static_cast<size_t>(got));
  return NarrowCp932(text);
}

void ComboPresetList::Reset() { SendMessageW(combo_, CB_RESETCONTENT, 0, 0); }

// ---------------------------------------------------------------------------
// The dialog

static_assert(IDC_REPORT >= 1000 && IDC_RANGE_SPIN < 1040, "a control id outside the host's table");

void Win32DialogHost::Attach(HWND dialog) {
  dialog_ = dialog;
  for (int i = 0; i < kControlIdCount; ++i) controls_[i] = GetDlgItem(dialog, kFirstControlId + i);
  presetList_.Attach(Control(IDC_PRESET_LIST));
}

HWND Win32DialogHost::Control(int id) const {
  if (id == ui::kDialogWindowId) return dialog_;
  if (id >= kFirstControlId && id < kFirstControlId + kControlIdCount) return controls_[id - kFirstControlId];
  return GetDlgItem(dialog_, id);
}

void Win32DialogHost::SetCheck(int id, bool checked) {
  // The partner of a radio pair is unchecked directly; CheckRadioButton would visit every
  // control of the dialog for the same two messages.
  if (checked) {
    if (const int partner = ui::RadioPartner(id); partner != 0) {
      SendMessageW(Control(partner), BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
  SendMessageW(Control(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32DialogHost::IsChecked(int id) const {
  return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32DialogHost::SetSpinRange(int spinId, int32_t lower, int32_t upper) {
  SendMessageW(Control(spinId), UDM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
}

void Win32DialogHost::SetSpinValue(int spinId, int32_t value) {
  HWND spin = Control(spinId);
  INT lower = 0;
  INT upper = 0;
  SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  if (lower > upper) std::swap(lower, upper);
  // UDS_SETBUDDYINT: the control writes the value into its buddy, whose EN_CHANGE reaches
  // the dialog procedure before SendMessage returns.
  SendMessageW(spin, UDM_SETPOS32, 0, static_cast<LPARAM>(std::clamp<int32_t>(value, lower, upper)));
}

ui::SpinReading Win32DialogHost::ReadSpin(int spinId) {
  BOOL failed = FALSE;
  LRESULT value = SendMessageW(Control(spinId), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed));
  return {static_cast<int32_t>(value), failed == FALSE};
}

void Win32DialogHost::SetText(int id, const char* text) {
  SetWindowTextW(Control(id), WidenCp932(text != nullptr ? text : "").c_str());
}

std::string Win32DialogHost::Text(int id) const { return WindowTextCp932(Control(id)); }

// Every Refresh sets the state of two dozen controls, nearly all unchanged; a control
// already in that state is left alone (disabling one sends it a message even then).
void Win32DialogHost::Enable(int id, bool enabled) {
  HWND control = Control(id);
  if ((IsWindowEnabled(control) != FALSE) != enabled) EnableWindow(control, enabled ? TRUE : FALSE);
}

ui::WindowPosition Win32DialogHost::Position() const {
  RECT r{};
  GetWindowRect(dialog_, &r);
  return {r.left, r.top};
}

void Win32DialogHost::MoveTo(ui::WindowPosition position) {
  RECT r{};
  GetWindowRect(dialog_, &r);
  POINT at = ReachablePosition(position, SIZE{r.right - r.left, r.bottom - r.top});
  SetWindowPos(dialog_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32DialogHost::ShowError(const char* text, ui::ErrorBoxOwner owner) {
  const bool owned = owner == ui::ErrorBoxOwner::kDialog;
  UINT style = MB_OK | MB_ICONERROR | (owned ? 0u : static_cast<UINT>(MB_TASKMODAL));
  MessageBoxW(owned ? dialog_ : nullptr, WidenCp932(text != nullptr ? text : "").c_str(), nullptr, style);
}

std::optional<std::filesystem::path> Win32DialogHost::PromptSaveFile(const ui::SaveFilePrompt& prompt) {
  if (gSavePromptForTests != nullptr) return gSavePromptForTests(prompt);
  GetSaveFileNameFunction getSaveFileName = SaveFileNameFunction();
  if (getSaveFileName == nullptr) return std::nullopt;
  std::wstring filter = SaveFilterList(prompt);
  std::wstring title = WidenCp932(prompt.title != nullptr ? prompt.title : "");
  std::wstring extension = WidenCp932(prompt.defaultExtension != nullptr ? prompt.defaultExtension : "");
  // The name buffer holds UTF-16 units, so a name of any script fits as many characters.
  std::vector<wchar_t> name(std::max<size_t>(prompt.nameBufferSize, 1), L'\0');

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = dialog_;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = static_cast<DWORD>(name.size());
  ofn.lpstrTitle = title.c_str();
  ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  ofn.Flags = (prompt.confirmOverwrite ? OFN_OVERWRITEPROMPT : 0) | (prompt.hideReadOnly ? OFN_HIDEREADONLY : 0);
  if (!getSaveFileName(&ofn)) return std::nullopt;
  return std::filesystem::path(name.data());
}

void Win32DialogHost::EndDialog(int code) { ::EndDialog(dialog_, code); }


// ---------------------------------------------------------------------------
// Helpers, the dialog procedure and the run

ui::Event CommandEvent(int id, int code) {
  switch (code) {
    case BN_CLICKED: return id == IDCANCEL ? ui::Event::kCancel : ui::Event::kClicked;
    case EN_CHANGE: return ui::Event::kEditChanged;
    case CBN_SELENDOK: return ui::Event::kSelectionConfirmed;
    default: return ui::Event::kOther;
  }
}

std::wstring SaveFilterList(const ui::SaveFilePrompt& prompt) {
  std::wstring list;
  for (int i = 0; i < prompt.fileTypeCount; ++i) {
    list += WidenCp932(prompt.fileTypes[i].description);
    list += L'\0';
    list += WidenCp932(prompt.fileTypes[i].pattern);
    list += L'\0';
  }
  list += L'\0';
  return list;
}

POINT ReachablePosition(ui::WindowPosition position, SIZE size) {
  const int64_t width = std::max<LONG>(size.cx, 1);
  const int64_t height = std::max<LONG>(size.cy, 1);
  // The window's rectangle, kept whole at the far end of the coordinate range.
  const int64_t left = std::min<int64_t>(position.x, INT32_MAX - width);
  const int64_t top = std::min<int64_t>(position.y, INT32_MAX - height);
  RECT wanted{ClampToLong(left), ClampToLong(top), ClampToLong(left + width), ClampToLong(top + height)};
  if (MonitorFromRect(&wanted, MONITOR_DEFAULTTONULL) != nullptr) return {position.x, position.y};

  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &info)) {
    return {position.x, position.y};
  }
  const RECT& work = info.rcWork;
  // Keep the whole window inside the work area; a window larger than it keeps its
  // top-left corner (and so its title bar) visible.
  auto place = [](int64_t want, int64_t low, int64_t high, int64_t extent) {
    return static_cast<LONG>(std::max(low, std::min(want, high - extent)));
  };
  return {place(position.x, work.left, work.right, width), place(position.y, work.top, work.bottom, height)};
}

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* host = reinterpret_cast<Win32DialogHost*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      host = reinterpret_cast<Win32DialogHost*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      host->Attach(dialog);
      FitNumbersIntoEdits(*host);
      return ui::OnInitDialog(*host, host->Record()) ? TRUE : FALSE;
    case WM_COMMAND:
      if (host == nullptr) return FALSE;
      ui::OnCommand(*host, host->Record(), LOWORD(wParam), CommandEvent(LOWORD(wParam), HIWORD(wParam)));
      return TRUE;
    case WM_DESTROY:
      if (host == nullptr) return FALSE;
      ui::OnDestroy(*host, host->Record());
      SetWindowLongPtrW(dialog, DWLP_USER, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

int RunMainDialog(HINSTANCE instance) {
  Win32DialogHost host;
  INT_PTR code = DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, MainDialogProc,
                                 reinterpret_cast<LPARAM>(&host));
  return static_cast<int>(code);
}

void RegisterCommonControls() {
  INITCOMMONCONTROLSEX classes{};
  classes.dwSize = sizeof classes;
  classes.dwICC = ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES;
  if (!InitCommonControlsEx(&classes)) InitCommonControls();
}

}  // namespace win32
