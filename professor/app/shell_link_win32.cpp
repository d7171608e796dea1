#include "professor/app/shell_link_win32.h"

#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlguid.h>
#include <shobjidl.h>

#include <cstdio>

#include "agente/platform/win32/com_ptr.h"

namespace tavelo::professor {

namespace {

using agente::win32::ComPtr;

std::string failure(const char* step, HRESULT hr) {
  char text[64];
  std::snprintf(text, sizeof text, "%s (0x%08lx)", step, static_cast<unsigned long>(hr));
  return text;
}

HRESULT makeLink(ComPtr<IShellLinkW>& link, ComPtr<IPersistFile>& file) {
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid());
  if (FAILED(hr)) return hr;
  return link->QueryInterface(IID_IPersistFile, file.putVoid());
}

std::wstring readField(IShellLinkW& link, HRESULT (STDMETHODCALLTYPE IShellLinkW::*get)(LPWSTR, int)) {
  wchar_t text[MAX_PATH * 2] = {};
  if (FAILED((link.*get)(text, static_cast<int>(std::size(text))))) return {};
  return text;
}

}  // namespace

ComScope::ComScope() {
  // S_FALSE: this thread already had COM; it is still ours to balance.
  owned_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

ComScope::~ComScope() {
  if (owned_) CoUninitialize();
}

std::string saveShellLink(const std::filesystem::path& file, const Shortcut& wanted) {
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> persist;
  if (HRESULT hr = makeLink(link, persist); FAILED(hr)) return failure("objeto de atalho", hr);
  const HRESULT steps[] = {
      link->SetPath(wanted.target.c_str()),
      link->SetArguments(wanted.arguments.c_str()),
      link->SetWorkingDirectory(wanted.workingFolder.c_str()),
      link->SetDescription(wanted.description.c_str()),
      link->SetShowCmd(wanted.showCommand),
  };
  for (HRESULT hr : steps)
    if (FAILED(hr)) return failure("atalho", hr);
  if (HRESULT hr = persist->Save(file.wstring().c_str(), TRUE); FAILED(hr)) return failure("gravar atalho", hr);
  return {};
}

std::optional<Shortcut> loadShellLink(const std::filesystem::path& file) {
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> persist;
  if (FAILED(makeLink(link, persist)) || FAILED(persist->Load(file.wstring().c_str(), STGM_READ))) return std::nullopt;
  Shortcut out;
  wchar_t target[MAX_PATH * 2] = {};
  if (FAILED(link->GetPath(target, static_cast<int>(std::size(target)), nullptr, SLGP_RAWPATH))) return std::nullopt;
  out.target = target;
  out.arguments = readField(*link.get(), &IShellLinkW::GetArguments);
  out.workingFolder = readField(*link.get(), &IShellLinkW::GetWorkingDirectory);
  out.description = readField(*link.get(), &IShellLinkW::GetDescription);
  if (FAILED(link->GetShowCmd(&out.showCommand))) return std::nullopt;
  return out;
}

}  // namespace tavelo::professor
