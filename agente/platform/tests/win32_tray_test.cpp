// The notification-area icon with a real hidden window: it exists under its class, holds the hot
// key, hands the hot key and the taskbar's restart to the model, and builds the menu it shows;
// the help shortcut is a real shell link that the shell reads back.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "agente/platform/host.h"
#include "agente/platform/shell.h"
#include "agente/platform/win32/com_ptr.h"
#include "agente/platform/win32/wide.h"
#include "agente/platform/win32/win32_platform.h"
#include "agente/platform/win32/win32_tray.h"

namespace tavelo::agente::win32 {
namespace {

using namespace std::chrono_literals;

class CountingModel final : public ui::TrayModel {
 public:
  std::vector<ui::TrayMenuItem> menu() override { return {{9, "estado", true}, {}, {1, "ajuda"}}; }
  void onChoice(int) override {}
  void onHotKey() override { ++hotKeys; }
  void onIconAdded() override { ++added; }
  std::atomic<int> hotKeys{0}, added{0};
};

template <class Condition>
bool within(std::chrono::milliseconds limit, Condition condition) {
  for (auto deadline = std::chrono::steady_clock::now() + limit; !condition();) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(Win32Tray, HiddenWindowHoldsTheHotKeyAndComesBackWithTheTaskbar) {
  auto owner = makeWin32Platform();
  auto model = std::make_shared<CountingModel>();
  auto handle = owner->platform().ui.openTray({"TaveloTrayTest", "Tavelo · dica"}, model);
  ASSERT_TRUE(handle);
  auto* tray = dynamic_cast<Win32Tray*>(handle.get());
  ASSERT_TRUE(tray);
  HWND hwnd = FindWindowW(L"TaveloTrayTest", nullptr);
  ASSERT_EQ(hwnd, tray->window());
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(tray->hotKeyRegistered());
  EXPECT_EQ(model->added, 1);

  PostMessageW(hwnd, WM_HOTKEY, kTrayHotKeyId, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'H'));
  EXPECT_TRUE(within(2s, [&] { return model->hotKeys == 1; }));

  // The taskbar announces itself again: the icon is added again, the model hears nothing new.
  EXPECT_EQ(tray->iconAdds(), 1);
  PostMessageW(hwnd, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(within(2s, [&] { return tray->iconAdds() == 2; }));
  EXPECT_EQ(model->added, 1);

  handle.reset();
  EXPECT_TRUE(within(2s, [] { return FindWindowW(L"TaveloTrayTest", nullptr) == nullptr; }));
}

TEST(Win32Tray, MenuHasTheItemsInOrderWithSeparatorsAndTheGreyedStatus) {
  const std::vector<ui::TrayMenuItem> items{{9, "Tavelo · conectado ao professor", true}, {}, {1, "Pedir ajuda"},
                                            {2, "Enviar um arquivo…"}, {}, {5, "Liberar configurações (professor)…"}};
  HMENU menu = buildTrayMenu(items);
  ASSERT_TRUE(menu);
  ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(items.size()));
  for (UINT i = 0; i < items.size(); ++i) {
    const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
    SCOPED_TRACE(i);
    EXPECT_EQ((state & MF_SEPARATOR) != 0, items[i].id == 0);
    if (items[i].id == 0) continue;
    EXPECT_EQ(GetMenuItemID(menu, static_cast<int>(i)), static_cast<UINT>(items[i].id));
    EXPECT_EQ((state & MF_GRAYED) != 0, items[i].greyed);
    wchar_t text[128] = {};
    GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
    EXPECT_EQ(toUtf8(text), items[i].text);
  }
  DestroyMenu(menu);
}

TEST(Win32Tray, IconIsOpaqueOnlyOnTheDisc) {
  auto owner = makeWin32Platform();
  GdiFonts fonts;
  HICON icon = makeTrayIcon(owner->platform().ui.measurer(), fonts);
  ASSERT_TRUE(icon);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP mask{};
  GetObjectW(info.hbmMask, sizeof mask, &mask);
  EXPECT_EQ(mask.bmWidth, 32);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, info.hbmMask);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "the corner is transparent";
  EXPECT_EQ(GetPixel(dc, 16, 16), RGB(0, 0, 0)) << "the centre is opaque";
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  DestroyIcon(icon);
}

TEST(Win32ShellLink, ShortcutIsAShellLinkToTheAgentWithItsArgument) {
  auto owner = makeWin32Platform();
  const auto dir = std::filesystem::temp_directory_path() / ("tavelo-lnk-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(dir);
  const auto file = dir / L"Pedir ajuda ao professor.lnk";
  const auto target = owner->platform().host.executablePath();
  ASSERT_EQ(owner->platform().shell.createShortcut({.file = file, .target = target, .arguments = "-ajuda",
                                                    .description = "Pedir ajuda ao professor"}),
            "");
  ASSERT_TRUE(std::filesystem::exists(file));

  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    ComPtr<IShellLinkW> link;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid())));
    ComPtr<IPersistFile> persist;
    ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, persist.putVoid())));
    ASSERT_TRUE(SUCCEEDED(persist->Load(file.wstring().c_str(), STGM_READ)));
    wchar_t text[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(link->GetArguments(text, MAX_PATH)));
    EXPECT_EQ(std::wstring(text), L"-ajuda");
    ASSERT_TRUE(SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, 0)));
    EXPECT_EQ(_wcsicmp(text, target.wstring().c_str()), 0) << toUtf8(text);
  }
  CoUninitialize();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tavelo::agente::win32
