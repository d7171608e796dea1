#include "agente/platform/win32/win32_tray.h"

#include <shellapi.h>

#include <algorithm>

#include "agente/platform/win32/gdi_paint.h"
#include "agente/platform/win32/wide.h"
#include "agente/ui/tray_icon.h"
#include "base/log.h"

namespace tavelo::agente::win32 {

namespace {

#ifndef MOD_NOREPEAT
constexpr UINT MOD_NOREPEAT = 0x4000;
#endif

// A 32 × 32 bitmap compatible with the screen, filled with `fill`, selected into a memory DC.
struct Bitmap32 {
  Bitmap32(HDC screen, bool monochrome)
      : dc(CreateCompatibleDC(screen)),
        bitmap(monochrome ? CreateBitmap(ui::kTrayIconSize, ui::kTrayIconSize, 1, 1, nullptr)
                          : CreateCompatibleBitmap(screen, ui::kTrayIconSize, ui::kTrayIconSize)) {
    if (dc && bitmap) old = SelectObject(dc, bitmap);
  }
  ~Bitmap32() {
    if (old) SelectObject(dc, old);
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
  }
  bool ok() const { return dc && bitmap; }
  void fill(int stockBrush) {
    RECT all{0, 0, ui::kTrayIconSize, ui::kTrayIconSize};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(stockBrush)));
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old = nullptr;
};

}  // namespace

HICON makeTrayIcon(ui::ITextMeasurer& measurer, GdiFonts& fonts) {
  HDC screen = GetDC(nullptr);
  if (!screen) return nullptr;
  HICON icon = nullptr;
  {
    Bitmap32 colour(screen, false), mask(screen, true);
    if (colour.ok() && mask.ok()) {
      colour.fill(BLACK_BRUSH);
      ui::Canvas canvas(ui::Scale{1.0}, measurer);
      ui::drawTrayIcon(canvas);
      paintList(colour.dc, canvas.list(), fonts);
      mask.fill(WHITE_BRUSH);  // white: transparent; the black disc is where the colour shows
      HGDIOBJ oldBrush = SelectObject(mask.dc, GetStockObject(BLACK_BRUSH));
      Ellipse(mask.dc, 1, 1, ui::kTrayIconSize, ui::kTrayIconSize);
      SelectObject(mask.dc, oldBrush);
      SelectObject(colour.dc, colour.old), colour.old = nullptr;  // CreateIconIndirect wants them free
      SelectObject(mask.dc, mask.old), mask.old = nullptr;
      ICONINFO info{TRUE, 0, 0, mask.bitmap, colour.bitmap};
      icon = CreateIconIndirect(&info);  // copies both bitmaps
    }
  }
  ReleaseDC(nullptr, screen);
  return icon;
}

HMENU buildTrayMenu(const std::vector<ui::TrayMenuItem>& items) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  for (const auto& item : items) {
    if (item.id == 0) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const std::wstring text = toWide(item.text);
    AppendMenuW(menu, MF_STRING | (item.greyed ? MF_GRAYED : 0), static_cast<UINT_PTR>(item.id), text.c_str());
  }
  return menu;
}

Win32Tray::Win32Tray(ui::TrayDesc desc, std::shared_ptr<ui::TrayModel> model, ui::ITextMeasurer& measurer, GdiFonts& fonts)
    : desc_(std::move(desc)), model_(std::move(model)), measurer_(measurer), fonts_(fonts), thread_([this] { run(); }) {}

Win32Tray::~Win32Tray() {
  waitReady(std::chrono::seconds(10));
  if (HWND hwnd = hwnd_.load()) PostMessageW(hwnd, WM_CLOSE, 0, 0);
  if (thread_.joinable()) thread_.join();
}

bool Win32Tray::waitReady(std::chrono::milliseconds limit) {
  std::unique_lock lock(mu_);
  cv_.wait_for(lock, limit, [this] { return settled_; });
  return hwnd_.load() != nullptr;
}

bool Win32Tray::create() {
  const std::wstring cls = toWide(desc_.className);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = windowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = cls.c_str();
  RegisterClassExW(&wc);  // a second tray in one process finds the class registered
  HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, cls.c_str(), L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              wc.hInstance, this);
  if (!hwnd) {
    logging::logf("bandeja: janela nao criada (erro %lu)", GetLastError());
    return false;
  }
  hwnd_ = hwnd;
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  // An elevated helper would not hear the taskbar's broadcast from the unelevated shell otherwise.
  if (taskbarCreated_) ChangeWindowMessageFilterEx(hwnd, taskbarCreated_, MSGFLT_ALLOW, nullptr);
  return true;
}

void Win32Tray::run() {
  const bool created = create();
  if (created) {
    icon_ = makeTrayIcon(measurer_, fonts_);
    trayAdd();
    model_->onIconAdded();
    hotKey_ = RegisterHotKey(hwnd_, kTrayHotKeyId, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, 'H') != 0;
    if (!hotKey_) logging::logf("atalho Ctrl+Alt+H indisponivel");
  }
  {
    std::lock_guard lock(mu_);
    settled_ = true;
  }
  cv_.notify_all();
  if (!created) return;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (icon_) DestroyIcon(icon_);
}

void Win32Tray::trayAdd() {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = hwnd_;
  data.uID = kTrayIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayCallback;
  data.hIcon = icon_;
  const std::wstring tip = toWide(desc_.tip);
  const std::size_t units = std::min(tip.size(), std::size(data.szTip) - 1);  // the system's 128 units, NUL included
  std::copy_n(tip.begin(), units, data.szTip);
  ++adds_;
  if (!Shell_NotifyIconW(NIM_ADD, &data)) logging::logf("icone da bandeja nao foi criado");
}

void Win32Tray::trayMenu() {
  HMENU menu = buildTrayMenu(model_->menu());  // the status line reads the link now
  if (!menu) return;
  POINT at{};
  GetCursorPos(&at);
  SetForegroundWindow(hwnd_);  // so the menu closes when the student clicks elsewhere
  const int chosen = static_cast<int>(
      TrackPopupMenu(menu, TPM_BOTTOMALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, hwnd_, nullptr));
  DestroyMenu(menu);
  PostMessageW(hwnd_, WM_NULL, 0, 0);
  if (chosen > 0) model_->onChoice(chosen);
}

LRESULT CALLBACK Win32Tray::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32Tray*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == kTrayCallback) {
    const UINT mouse = LOWORD(lp);
    if (mouse == WM_LBUTTONUP || mouse == WM_RBUTTONUP) self->trayMenu();
    return 0;
  }
  if (msg == WM_HOTKEY && wp == kTrayHotKeyId) {
    self->model_->onHotKey();
    return 0;
  }
  if (self->taskbarCreated_ != 0 && msg == self->taskbarCreated_) {
    self->trayAdd();  // the taskbar restarted: the icon went with it
    return 0;
  }
  if (msg == WM_DESTROY) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd;
    data.uID = kTrayIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
    if (self->hotKey_) UnregisterHotKey(hwnd, kTrayHotKeyId);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tavelo::agente::win32
