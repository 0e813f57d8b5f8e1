#include "window/announce.h"

#include <QWidget>
#include <QWindow>

#include <windows.h>

#include <ole2.h>
#include <uiautomationcore.h>

// Narrator, NVDA and JAWS speak what a program sends as a UI Automation notification event,
// wherever the focus is. The event needs Windows 10 1709 or later: its function is looked
// up when first needed, so that the program still starts, silently, on older systems and
// where UI Automation is missing (Wine).
namespace velmora {
namespace {

// The values of UI Automation's NotificationKind and NotificationProcessing used here
// (uiautomationcore.h of MinGW-w64 does not declare them yet).
constexpr int action_completed = 2;       // NotificationKind_ActionCompleted
constexpr int most_recent_important = 1;  // NotificationProcessing_ImportantMostRecent

using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int kind, int processing,
                                           BSTR text, BSTR activity);
using HostProviderFromWindow = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using ClientsAreListening = BOOL(WINAPI*)();

struct UiaFunctions {
    RaiseNotification raise_notification = nullptr;
    HostProviderFromWindow host_provider = nullptr;
    ClientsAreListening clients_listening = nullptr;
};

// Looked up once; all three or none.
const UiaFunctions& uia_functions() {
    static const UiaFunctions functions = [] {
        HMODULE core = LoadLibraryW(L"UIAutomationCore.dll");
        if (core == nullptr) return UiaFunctions{};
        UiaFunctions found{
            reinterpret_cast<RaiseNotification>(
                reinterpret_cast<void*>(GetProcAddress(core, "UiaRaiseNotificationEvent"))),
            reinterpret_cast<HostProviderFromWindow>(
                reinterpret_cast<void*>(GetProcAddress(core, "UiaHostProviderFromHwnd"))),
            reinterpret_cast<ClientsAreListening>(
                reinterpret_cast<void*>(GetProcAddress(core, "UiaClientsAreListening"))),
        };
        if (!found.raise_notification || !found.host_provider || !found.clients_listening)
            return UiaFunctions{};
        return found;
    }();
    return functions;
}

// The element the event is raised on: the window itself, as UI Automation's own proxy for
// the window presents it. COM needs an object that implements the provider interface; this
// one adds nothing to the proxy's properties.
class WindowProvider final : public IRawElementProviderSimple {
  public:
    WindowProvider(IRawElementProviderSimple* host) : host_(host) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (id == __uuidof(IUnknown) || id == __uuidof(IRawElementProviderSimple)) {
            *object = static_cast<IRawElementProviderSimple*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        if (options == nullptr) return E_POINTER;
        *options = ProviderOptions_ServerSideProvider;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override {
        if (pattern == nullptr) return E_POINTER;
        *pattern = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID, VARIANT* value) override {
        if (value == nullptr) return E_POINTER;
        value->vt = VT_EMPTY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        if (host == nullptr) return E_POINTER;
        *host = host_;
        if (host_ != nullptr) host_->AddRef();
        return S_OK;
    }

  private:
    ~WindowProvider() {
        if (host_ != nullptr) host_->Release();
    }

    IRawElementProviderSimple* host_;
    LONG references_ = 1;
};

// A string UI Automation can take, freed when it goes.
struct BString {
    explicit BString(const QString& text)
        : value(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()),
                                  static_cast<UINT>(text.size()))) {}
    ~BString() { SysFreeString(value); }
    BString(const BString&) = delete;
    BString& operator=(const BString&) = delete;
    BSTR value;
};

}  // namespace

void announce(QWidget& window, const QString& text) {
    const UiaFunctions& uia = uia_functions();
    if (uia.raise_notification == nullptr || !uia.clients_listening()) return;
    QWindow* native = window.window()->windowHandle();
    if (native == nullptr) return;
    IRawElementProviderSimple* host = nullptr;
    if (FAILED(uia.host_provider(reinterpret_cast<HWND>(native->winId()), &host))) return;
    auto* provider = new WindowProvider(host);
    const BString spoken(text);
    // One activity for every announcement: a newer one replaces one not yet spoken.
    const BString activity(QStringLiteral("velmora.announcement"));
    (void)uia.raise_notification(provider, action_completed, most_recent_important, spoken.value,
                                 activity.value);
    provider->Release();
}

}  // namespace velmora
