// The browser library's C interface: the library's start and end, the
// allocation and wait hooks the engine lends it, the factory registry and
// reference-counted browsers with properties, navigation, script
// evaluation and the request and JavaScript callbacks. Every export checks
// its object argument for null and then answers false (or null, or does
// nothing).
#pragma once

#include "foundation/api.h"

#include <cstddef>
#include <cstdint>

#include "browser/browser_values.h"

class ZnBrowser;
class ZnBrowserFactory;
typedef ZnBrowser* ZnBrowserRef;
typedef ZnBrowserFactory* ZnBrowserFactoryRef;

struct ZnBrowserRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

typedef int32_t ZnBrowserProperty;
enum : int32_t {
  kZnBrowserPropertyVerticalScrollbarEnabled = 0,
  kZnBrowserPropertyHorizontalScrollbarEnabled = 1,
  kZnBrowserPropertyAllowNewWindows = 2,
  kZnBrowserPropertyEnableContextMenu = 3,
  kZnBrowserPropertyUrl = 4,
  kZnBrowserPropertyHtmlText = 5,
  kZnBrowserPropertyUserAgent = 6,
  kZnBrowserPropertyJavaScriptHandlers = 7,
};

typedef int32_t ZnBrowserRequestType;
enum : int32_t {
  kZnBrowserRequestTypeNavigate = 0,
  kZnBrowserRequestTypeDocumentLoad = 1,
};

typedef int32_t ZnBrowserRequestState;
enum : int32_t {
  kZnBrowserRequestStateBegin = 0,
  kZnBrowserRequestStateComplete = 1,
  kZnBrowserRequestStateFailed = 2,
  kZnBrowserRequestStateUnhandled = 3,
};

extern "C" {
typedef void (*ZnBrowserRequestCallback)(void* context, ZnBrowserRef browser, ZnBrowserRequestType type,
                                         ZnBrowserRequestState state, bool frame, const char* url,
                                         const char* error);
typedef void (*ZnBrowserJavaScriptCallback)(void* context, ZnBrowserRef browser, const char* handler,
                                            ZnBrowserListRef arguments);
typedef bool (*ZnBrowserWaitFunction)();
typedef void (*ZnBrowserBreakWaitFunction)();
typedef void (*ZnBrowserRunloopCallback)(void* context);

typedef bool (*ZnBrowserAllocateFunction)(size_t size, void** r_block);
typedef bool (*ZnBrowserReallocateFunction)(void* block, size_t size, void** r_block);
typedef void (*ZnBrowserDeallocateFunction)(void* block);

ZN_EXPORT bool ZnBrowserLibraryInitialize();
ZN_EXPORT void ZnBrowserLibraryFinalize();
ZN_EXPORT void ZnBrowserLibrarySetWaitFunction(ZnBrowserWaitFunction wait);
ZN_EXPORT void ZnBrowserLibrarySetBreakWaitFunction(ZnBrowserBreakWaitFunction break_wait);
ZN_EXPORT bool ZnBrowserLibraryGetRunloopCallback(ZnBrowserRunloopCallback* r_callback, void** r_context);
ZN_EXPORT void ZnBrowserLibrarySetAllocator(ZnBrowserAllocateFunction allocate);
ZN_EXPORT void ZnBrowserLibrarySetReallocator(ZnBrowserReallocateFunction reallocate);
ZN_EXPORT void ZnBrowserLibrarySetDeallocator(ZnBrowserDeallocateFunction deallocate);

ZN_EXPORT bool ZnBrowserFactoryGet(const char* factory_id, ZnBrowserFactoryRef* r_factory);
ZN_EXPORT bool ZnBrowserFactoryCreateBrowser(ZnBrowserFactoryRef factory, void* display, void* parent_view,
                                   ZnBrowserRef* r_browser);

ZN_EXPORT ZnBrowserRef ZnBrowserRetain(ZnBrowserRef browser);
ZN_EXPORT void ZnBrowserRelease(ZnBrowserRef browser);
ZN_EXPORT void* ZnBrowserGetNativeLayer(ZnBrowserRef browser);
ZN_EXPORT bool ZnBrowserGetRect(ZnBrowserRef browser, ZnBrowserRect* r_rect);
ZN_EXPORT bool ZnBrowserSetRect(ZnBrowserRef browser, ZnBrowserRect rect);
ZN_EXPORT bool ZnBrowserGetBoolProperty(ZnBrowserRef browser, ZnBrowserProperty property, bool* r_value);
ZN_EXPORT bool ZnBrowserSetBoolProperty(ZnBrowserRef browser, ZnBrowserProperty property, bool value);
ZN_EXPORT bool ZnBrowserGetStringProperty(ZnBrowserRef browser, ZnBrowserProperty property, char** r_utf8);
ZN_EXPORT bool ZnBrowserSetStringProperty(ZnBrowserRef browser, ZnBrowserProperty property, const char* utf8);
ZN_EXPORT bool ZnBrowserGoBack(ZnBrowserRef browser);
ZN_EXPORT bool ZnBrowserGoForward(ZnBrowserRef browser);
ZN_EXPORT bool ZnBrowserGoToURL(ZnBrowserRef browser, const char* url);
ZN_EXPORT bool ZnBrowserEvaluateJavaScript(ZnBrowserRef browser, const char* script, char** r_result);
ZN_EXPORT bool ZnBrowserSetRequestHandler(ZnBrowserRef browser, ZnBrowserRequestCallback callback, void* context);
ZN_EXPORT bool ZnBrowserSetJavaScriptHandler(ZnBrowserRef browser, ZnBrowserJavaScriptCallback callback, void* context);
}
