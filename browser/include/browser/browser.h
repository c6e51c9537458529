// The browser library's C interface: the library's start and end, the
// allocation and wait hooks the engine lends it, the factory registry and
// reference-counted browsers with properties, navigation, script
// evaluation and the request and JavaScript callbacks. Every export checks
// its object argument for null and then answers false (or null, or does
// nothing).
#pragma once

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

bool ZnBrowserLibraryInitialize();
void ZnBrowserLibraryFinalize();
void ZnBrowserLibrarySetWaitFunction(ZnBrowserWaitFunction wait);
void ZnBrowserLibrarySetBreakWaitFunction(ZnBrowserBreakWaitFunction break_wait);
bool ZnBrowserLibraryGetRunloopCallback(ZnBrowserRunloopCallback* r_callback, void** r_context);
void ZnBrowserLibrarySetAllocator(ZnBrowserAllocateFunction allocate);
void ZnBrowserLibrarySetReallocator(ZnBrowserReallocateFunction reallocate);
void ZnBrowserLibrarySetDeallocator(ZnBrowserDeallocateFunction deallocate);

bool ZnBrowserFactoryGet(const char* factory_id, ZnBrowserFactoryRef* r_factory);
bool ZnBrowserFactoryCreateBrowser(ZnBrowserFactoryRef factory, void* display, void* parent_view,
                                   ZnBrowserRef* r_browser);

ZnBrowserRef ZnBrowserRetain(ZnBrowserRef browser);
void ZnBrowserRelease(ZnBrowserRef browser);
void* ZnBrowserGetNativeLayer(ZnBrowserRef browser);
bool ZnBrowserGetRect(ZnBrowserRef browser, ZnBrowserRect* r_rect);
bool ZnBrowserSetRect(ZnBrowserRef browser, ZnBrowserRect rect);
bool ZnBrowserGetBoolProperty(ZnBrowserRef browser, ZnBrowserProperty property, bool* r_value);
bool ZnBrowserSetBoolProperty(ZnBrowserRef browser, ZnBrowserProperty property, bool value);
bool ZnBrowserGetStringProperty(ZnBrowserRef browser, ZnBrowserProperty property, char** r_utf8);
bool ZnBrowserSetStringProperty(ZnBrowserRef browser, ZnBrowserProperty property, const char* utf8);
bool ZnBrowserGoBack(ZnBrowserRef browser);
bool ZnBrowserGoForward(ZnBrowserRef browser);
bool ZnBrowserGoToURL(ZnBrowserRef browser, const char* url);
bool ZnBrowserEvaluateJavaScript(ZnBrowserRef browser, const char* script, char** r_result);
bool ZnBrowserSetRequestHandler(ZnBrowserRef browser, ZnBrowserRequestCallback callback, void* context);
bool ZnBrowserSetJavaScriptHandler(ZnBrowserRef browser, ZnBrowserJavaScriptCallback callback, void* context);
}
