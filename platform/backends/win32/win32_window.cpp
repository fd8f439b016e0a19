// win32_window.cpp - the graphics window on the plain Win32 API: one window, and the picture
// scaled into a DIB section that is copied to the window with BitBlt.
//
// A new window shows maximised. As on Linux: the picture at the largest size that fits the window
// with its aspect ratio kept, between black bars, scaled with even strokes by the core's sharp
// scale (presentation.h); F11 and Alt+Enter toggle fullscreen; minimised or without the focus, the
// window is away and the runtime holds the program (until a key in it once it is back), shown
// dimmed with "Angehalten" in the picture and the title. While the program reads a typed line,
// Ctrl+V and Shift+Insert type the clipboard's first line. The close button is an event for the
// runtime; the window only hides when the program closes it, so that hanoi gets it back at once
// for its next animated run. Sound: win32_beep.h.
//
// The window belongs to the program's thread, which pumps its messages in pollEvents; the
// window procedure only notes what happened (keys, close, away) for pollEvents to hand on.
#include <windows.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backends/win32/win32.h"
#include "platform/backends/win32/win32_beep.h"
#include "platform/backends/win32/win32_keys.h"
#include "platform/core/messages.h"
#include "platform/core/presentation.h"
#include "platform/core/window_view.h"

namespace platform {
namespace {

constexpr wchar_t kClassName[] = L"PlatformPictureWindow";
// The programs' icon in their resources (dist/windows/program.rc.in).
constexpr int kIconId = 1;
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW;

// A title in Windows-1252, as the programs give it.
std::wstring wideTitle(const std::string& title) {
  const int n =
      MultiByteToWideChar(1252, 0, title.data(), static_cast<int>(title.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  if (n > 0)
    MultiByteToWideChar(1252, 0, title.data(), static_cast<int>(title.size()), out.data(), n);
  return out;
}

class Win32Window final : public WindowBackend {
 public:
  explicit Win32Window(bool mute) : beeper_(mute) {}
  // The window goes with the process. Destroying it first would only cost time: without a
  // window manager (Wine on a bare X server) DestroyWindow takes about two seconds.
  ~Win32Window() override {
    if (window_ != nullptr) ShowWindow(window_, SW_HIDE);
    if (dib_ != nullptr) DeleteObject(dib_);
    if (memory_ != nullptr) DeleteDC(memory_);
  }

  bool open(const char* title) override;
  void close() override;
  void present(const Picture& picture, const ChangedRows& changed) override;
  WindowEvent pollEvents(KeyQueue& keys, int timeoutMs) override;
  void maximize() override {
    if (window_ != nullptr && !fullscreen_) ShowWindow(window_, SW_MAXIMIZE);
  }
  void beep() override { beeper_.beep(); }
  bool away() const override { return view_.away(); }
  void showHeld(bool held) override;
  void setLineInput(bool on) override { lineInput_ = on; }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT handle(UINT message, WPARAM w, LPARAM l);
  bool createWindow();
  // Scales what changed into the DIB and copies it to the window; all of it with `whole`.
  void draw(bool whole);
  void paint(HDC target);
  void toggleFullscreen();
  void keyDown(WPARAM virtualKey, LPARAM flags);
  void paste();
  bool tookFocus(HWND gainer) const;

  win32::Beeper beeper_;
  HWND window_ = nullptr;
  bool hidden_ = false;
  WindowView view_;
  WindowView::Place place_{};  // where the DIB goes in the window, as last drawn
  // The scaled picture, top row first, in the window's own pixel layout.
  HDC memory_ = nullptr;
  HBITMAP dib_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
  bool fullscreen_ = false;
  bool lineInput_ = false;      // the program reads a typed line: pastes are taken
  WINDOWPLACEMENT windowed_{};  // its length is set where it is filled
  // What the window procedure noted since the last poll.
  KeyQueue keys_;
  bool closeAsked_ = false;
};

LRESULT CALLBACK Win32Window::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  // The window's object comes with its creation; a few messages come before it.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, w, l);
  return self->handle(message, w, l);
}

bool Win32Window::createWindow() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  static const bool registered = [instance] {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.style = CS_HREDRAW | CS_VREDRAW;
    c.lpfnWndProc = procedure;
    c.hInstance = instance;
    c.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconId));
    c.hIconSm = c.hIcon;
    c.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    c.hbrBackground = nullptr;                                  // WM_PAINT draws everything
    c.lpszClassName = kClassName;
    return RegisterClassExW(&c) != 0;
  }();
  if (!registered) return false;
  // The room: the screen's work area without the window's frame.
  RECT work{0, 0, 0, 0}, frame{0, 0, 0, 0};
  if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
    AdjustWindowRect(&frame, kWindowedStyle, FALSE);
  const auto [width, height] =
      firstWindowSize((work.right - work.left) - (frame.right - frame.left),
                      (work.bottom - work.top) - (frame.bottom - frame.top));
  RECT area{0, 0, width, height};
  AdjustWindowRect(&area, kWindowedStyle, FALSE);
  const std::wstring title = wideTitle(view_.title());
  CreateWindowExW(0, kClassName, title.c_str(), kWindowedStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  area.right - area.left, area.bottom - area.top, nullptr, nullptr, instance, this);
  if (window_ == nullptr) return false;
  memory_ = CreateCompatibleDC(nullptr);
  return memory_ != nullptr;
}

bool Win32Window::open(const char* title) {
  view_.opened(title);
  closeAsked_ = false;
  // A new window shows maximised, as Windows users expect of a picture to look at; one shown
  // again (hanoi's next animated run) comes back as the user left it.
  const bool created = window_ == nullptr;
  if (created && !createWindow()) return false;
  SetWindowTextW(window_, wideTitle(view_.title()).c_str());
  hidden_ = false;
  ShowWindow(window_, created ? SW_SHOWMAXIMIZED : SW_SHOW);
  SetForegroundWindow(window_);
  UpdateWindow(window_);
  return true;
}

void Win32Window::close() {
  if (window_ == nullptr || hidden_) return;
  ShowWindow(window_, SW_HIDE);
  hidden_ = true;
  view_.closed();
  SetWindowTextW(window_, wideTitle(view_.title()).c_str());
  // What the window still had to say (keys typed into it, its close button) is over with it.
  MSG message;
  while (PeekMessageW(&message, window_, 0, 0, PM_REMOVE)) {
    if (message.message != WM_KEYDOWN && message.message != WM_CHAR &&
        message.message != WM_SYSKEYDOWN && message.message != WM_SYSCHAR)
      DispatchMessageW(&message);
  }
  keys_ = KeyQueue{};
  closeAsked_ = false;
}

void Win32Window::present(const Picture& picture, const ChangedRows& changed) {
  view_.present(picture, changed);
  draw(false);
}

void Win32Window::draw(bool whole) {
  if (window_ == nullptr || hidden_ || !view_.showing()) return;
  RECT client;
  GetClientRect(window_, &client);
  if (client.right <= 0 || client.bottom <= 0) return;  // minimised
  place_ = view_.fit(client.right, client.bottom);
  if (dib_ == nullptr || place_.resized) {
    if (dib_ != nullptr) DeleteObject(dib_);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = place_.width;
    info.bmiHeader.biHeight = -place_.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<std::uint32_t*>(bits);
    if (dib_ == nullptr) return;
    SelectObject(memory_, dib_);
    whole = true;
  }
  // Each pixel of the DIB is 0x00RRGGBB, as the view writes it.
  const int pitch = place_.width * 4;
  HDC target = GetDC(window_);
  for (const WindowView::Run& run : view_.runs(whole)) {
    view_.scaleRows(run.first, run.last,
                    pixels_ + static_cast<std::ptrdiff_t>(run.first) * place_.width, pitch);
    if (!whole)
      BitBlt(target, place_.left, place_.top + run.first, place_.width, run.last - run.first + 1,
             memory_, 0, run.first, SRCCOPY);
  }
  if (whole) paint(target);
  ReleaseDC(window_, target);
}

// The scaled picture between black bars.
void Win32Window::paint(HDC target) {
  RECT client;
  GetClientRect(window_, &client);
  const int w = place_.width, h = place_.height;
  const int left = (client.right - w) / 2;
  const int top = (client.bottom - h) / 2;
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT bars[] = {{0, 0, client.right, top},
                       {0, top + h, client.right, client.bottom},
                       {0, top, left, top + h},
                       {left + w, top, client.right, top + h}};
  for (const RECT& bar : bars) {
    if (bar.right > bar.left && bar.bottom > bar.top) FillRect(target, &bar, black);
  }
  if (dib_ != nullptr) BitBlt(target, left, top, w, h, memory_, 0, 0, SRCCOPY);
}

void Win32Window::showHeld(bool held) {
  if (window_ == nullptr || !view_.hold(held)) return;
  SetWindowTextW(window_, wideTitle(view_.title()).c_str());
  draw(true);
}

// Fullscreen is a window without frame over the whole monitor; the windowed place comes back.
void Win32Window::toggleFullscreen() {
  if (!fullscreen_) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    windowed_.length = sizeof windowed_;
    if (!GetWindowPlacement(window_, &windowed_) ||
        !GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor))
      return;
    SetWindowLongPtrW(window_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    const RECT& r = monitor.rcMonitor;
    SetWindowPos(window_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    fullscreen_ = true;
  } else {
    SetWindowLongPtrW(window_, GWL_STYLE, kWindowedStyle | WS_VISIBLE);
    SetWindowPlacement(window_, &windowed_);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    fullscreen_ = false;
  }
}

// Whether the focus this window lost went to another window the user can see. Focus that went
// nowhere, or to a window nobody sees, is no user's doing (Wine without a window manager drops
// it so when the window is maximised).
bool Win32Window::tookFocus(HWND gainer) const {
  HWND other = gainer != nullptr ? gainer : GetForegroundWindow();
  if (other != nullptr) other = GetAncestor(other, GA_ROOT);
  return other != nullptr && other != window_ && other != GetDesktopWindow() &&
         IsWindowVisible(other);
}

void Win32Window::keyDown(WPARAM virtualKey, LPARAM flags) {
  const bool alt = (flags & (1 << 29)) != 0;
  const bool repeat = (flags & (1 << 30)) != 0;
  if (virtualKey == VK_F11 || (virtualKey == VK_RETURN && alt)) {
    if (!repeat) toggleFullscreen();
    return;
  }
  if (alt) return;  // Alt with a key is the window's (Alt+F4), not the program's
  if (lineInput_ && ((virtualKey == 'V' && GetKeyState(VK_CONTROL) < 0) ||
                     (virtualKey == VK_INSERT && GetKeyState(VK_SHIFT) < 0))) {
    paste();  // Ctrl+V's own character (0x16) is a control character, which types nothing
    return;
  }
  if (const std::optional<Key> k = win32::virtualKey(static_cast<unsigned>(virtualKey)))
    keys_.push(k->code, k->special);
}

// The clipboard's first line, as if typed: characters that Windows-1252 does not have are
// dropped, as typed ones are. (Windows has no selection to paste with the middle button.)
void Win32Window::paste() {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(window_)) return;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      for (const wchar_t* c = text; *c != L'\0' && *c != L'\r' && *c != L'\n'; ++c) {
        if (const unsigned char code = win32::typedCharacter(*c)) keys_.push(code);
      }
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
}

LRESULT Win32Window::handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CLOSE:
      closeAsked_ = true;  // the runtime decides; the window stays until then
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // Logoff or shutdown: Windows may end the process as soon as this returns. It ends as a
      // SIGTERM would (os::atEndSignal): a text log in place, a half-written picture removed.
      if (w) std::raise(SIGTERM);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC target = BeginPaint(window_, &ps);
      paint(target);
      EndPaint(window_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      view_.setMinimised(w == SIZE_MINIMIZED);
      if (w != SIZE_MINIMIZED) draw(true);
      return 0;
    case WM_GETMINMAXINFO: {
      RECT frame{0, 0, kMinWindowWidth, kMinWindowHeight};
      AdjustWindowRect(&frame, kWindowedStyle, FALSE);
      auto* limits = reinterpret_cast<MINMAXINFO*>(l);
      limits->ptMinTrackSize.x = frame.right - frame.left;
      limits->ptMinTrackSize.y = frame.bottom - frame.top;
      return 0;
    }
    case WM_SETFOCUS:
      view_.setUnfocused(false);
      return 0;
    case WM_KILLFOCUS:
      view_.setUnfocused(tookFocus(reinterpret_cast<HWND>(w)));
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      keyDown(w, l);
      // F10 and Alt alone would open the (missing) window menu and swallow the next key.
      if (message == WM_SYSKEYDOWN && w != VK_F4) return 0;
      break;
    case WM_SYSCHAR:
      return 0;  // no menu beep for Alt+Enter
    case WM_CHAR:
      if (const unsigned char code = win32::typedCharacter(static_cast<wchar_t>(w)))
        keys_.push(code);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, w, l);
}

// Pumps the window's messages; with timeoutMs > 0 waits up to that long for one first.
WindowEvent Win32Window::pollEvents(KeyQueue& keys, int timeoutMs) {
  if (timeoutMs > 0 && keys_.empty() && !closeAsked_)
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeoutMs), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  MSG message;
  while (!closeAsked_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  while (!keys_.empty() && !keys.full()) {
    const Key k = keys_.pop();
    keys.push(k.code, k.special);
  }
  if (closeAsked_) {
    closeAsked_ = false;
    return WindowEvent::kClosed;
  }
  return WindowEvent::kNone;
}

}  // namespace

std::unique_ptr<WindowBackend> makeWin32Window(const Options& options) {
  return std::make_unique<Win32Window>(options.mute);
}

}  // namespace platform
