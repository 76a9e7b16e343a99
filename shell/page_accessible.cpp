// The page's IAccessible as a plain struct: a vtable, a reference count and one
// short function per method, each answering from a fresh description of the page.
#define CINTERFACE
#include "shell/page_accessible.h"

#include <oleacc.h>

#include "base/system_library.h"
#include "base/text.h"
#include "shell/child_accessible.h"

// What the object needs of oleacc, oleaut32 and ole32, looked up once.
struct AccessibilityLibrary {
  bool tried;
  LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, LPUNKNOWN);
  HRESULT(WINAPI* objectFromWindow)(HWND, DWORD, REFIID, void**);
  BSTR(WINAPI* allocString)(const OLECHAR*);
};
static AccessibilityLibrary library = {};

template <typename Function>
static bool Find(HMODULE module, const char* name, Function* function) {
  *function = module ? reinterpret_cast<Function>(
                           reinterpret_cast<void*>(GetProcAddress(module, name)))
                     : nullptr;
  return *function != nullptr;
}

// Only a run that an accessibility client asks gets here: the others load nothing.
static bool LoadAccessibility() {
  if (library.tried) return library.lresultFromObject != nullptr;
  library.tried = true;
  HRESULT(WINAPI * initialize)(void*, DWORD) = nullptr;
  if (!Find(LoadSystemLibrary("ole32.dll"), "CoInitializeEx", &initialize)) return false;
  // The marshalled object needs an apartment on this (the UI) thread; one of
  // the other kind, joined earlier, carries it as well.
  HRESULT joined = initialize(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(joined) && joined != RPC_E_CHANGED_MODE) return false;
  HMODULE oleacc = LoadSystemLibrary("oleacc.dll");
  if (!Find(LoadSystemLibrary("oleaut32.dll"), "SysAllocString", &library.allocString) ||
      !Find(oleacc, "AccessibleObjectFromWindow", &library.objectFromWindow))
    return false;
  return Find(oleacc, "LresultFromObject", &library.lresultFromObject);
}

struct PageAccessible {
  IAccessible face;  // first: the object is handed out as its face
  LONG references;
  HWND page;
  PageDescriber describe;
  const void* context;
};

static PageAccessible* Self(IAccessible* face) { return reinterpret_cast<PageAccessible*>(face); }

constexpr int kSelf = -1;
constexpr int kNoItem = -2;

// The item a child id names, kSelf, or kNoItem.
static int ItemOf(const VARIANT& child, const PageItems& items) {
  if (child.vt != VT_I4) return kNoItem;
  if (child.lVal == CHILDID_SELF) return kSelf;
  return child.lVal >= 1 && child.lVal <= items.count ? child.lVal - 1 : kNoItem;
}

// Every method's first steps, answered in this order: a page that is gone (a
// client may hold its object past it), a missing out-pointer, a child id the
// page does not know. S_OK with the page described and the child's item.
static HRESULT Begin(IAccessible* face, bool outGiven, PageItems* items,
                     const VARIANT* child = nullptr, int* index = nullptr) {
  PageAccessible* self = Self(face);
  *items = PageItems{};
  if (!IsWindow(self->page)) return CO_E_OBJNOTCONNECTED;
  if (!outGiven) return E_POINTER;
  self->describe(self->context, self->page, items);
  if (child && (*index = ItemOf(*child, *items)) == kNoItem) return E_INVALIDARG;
  return S_OK;
}

// An out-pointer emptied before anything is asked, for a client that reads it
// whatever the answer; false when it is null.
template <typename T>
static bool Emptied(T* out) {
  if (out) *out = T{};
  return out != nullptr;
}

static HRESULT AnswerText(const char* text, BSTR* out) {
  *out = nullptr;
  if (!text[0]) return S_FALSE;
  WCHAR wide[kNameSize];
  if (!MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kNameSize)) return E_FAIL;
  *out = library.allocString(wide);
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The system's own object of a window: the page's parent is its window's.
static HRESULT StandardObject(HWND window, LONG objectId, IDispatch** out) {
  *out = nullptr;
  return library.objectFromWindow(window, static_cast<DWORD>(objectId), kIidDispatch,
                                  reinterpret_cast<void**>(out));
}

// A child window as its own object: the system's OBJID_CLIENT one, which reads
// as the control itself (a push button with its caption; Wine's window objects
// answer nothing), with this page as its parent.
static HRESULT ChildObject(IAccessible* face, HWND window, IDispatch** out) {
  *out = nullptr;
  IAccessible* object = nullptr;
  HRESULT found = library.objectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                           kIidAccessible, reinterpret_cast<void**>(&object));
  return SUCCEEDED(found) ? HandOutChild(object, face, out) : found;
}

// A child as a VARIANT: a child window as its own object, an item by its id.
static HRESULT AnswerChild(IAccessible* face, const PageItems& items, int index, VARIANT* out) {
  out->vt = VT_EMPTY;
  if (index == kNoItem) return S_FALSE;
  if (index != kSelf && items.items[index].kind == PageItemKind::kWindow) {
    IDispatch* object = nullptr;
    HRESULT found = ChildObject(face, items.items[index].window, &object);
    if (SUCCEEDED(found)) {
      out->vt = VT_DISPATCH;
      out->pdispVal = object;
    }
    return found;
  }
  out->vt = VT_I4;
  out->lVal = index == kSelf ? CHILDID_SELF : index + 1;
  return S_OK;
}

// A child window's role is the one its own object gives (a push button, an edit).
static HRESULT ChildWindowRole(HWND window, VARIANT* out) {
  IAccessible* object = nullptr;
  HRESULT found = library.objectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                           kIidAccessible, reinterpret_cast<void**>(&object));
  if (FAILED(found)) return found;
  VARIANT self = {};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  HRESULT answered = object->lpVtbl->get_accRole(object, self, out);
  object->lpVtbl->Release(object);
  return answered;
}

// The item's place in client coordinates.
static RECT PlaceOf(HWND page, const PageItem& item) {
  if (item.kind == PageItemKind::kText) return PageTextPlace(page, item);
  if (item.kind == PageItemKind::kProgress) return item.rect;
  RECT r = {};
  GetWindowRect(item.window, &r);
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

static HRESULT STDMETHODCALLTYPE PageQueryInterface(IAccessible* face, REFIID iid, void** out) {
  if (!Emptied(out)) return E_POINTER;
  if (!IsEqualGUID(iid, kIidAccessible) && !IsEqualGUID(iid, kIidDispatch) &&
      !IsEqualGUID(iid, kIidUnknown))
    return E_NOINTERFACE;
  *out = face;
  InterlockedIncrement(&Self(face)->references);
  return S_OK;
}

static ULONG STDMETHODCALLTYPE PageAddRef(IAccessible* face) {
  return InterlockedIncrement(&Self(face)->references);
}

static ULONG STDMETHODCALLTYPE PageRelease(IAccessible* face) {
  LONG left = InterlockedDecrement(&Self(face)->references);
  if (left == 0) HeapFree(GetProcessHeap(), 0, Self(face));
  return left;
}

static HRESULT STDMETHODCALLTYPE PageGetTypeInfoCount(IAccessible*, UINT* count) {
  return Emptied(count) ? S_OK : E_POINTER;
}

static HRESULT STDMETHODCALLTYPE PageGetTypeInfo(IAccessible*, UINT, LCID, ITypeInfo** out) {
  return Emptied(out) ? E_NOTIMPL : E_POINTER;
}

static HRESULT STDMETHODCALLTYPE PageGetIDsOfNames(IAccessible*, REFIID, LPOLESTR*, UINT, LCID,
                                               DISPID*) {
  return E_NOTIMPL;
}

static HRESULT STDMETHODCALLTYPE PageInvoke(IAccessible*, DISPID, REFIID, LCID, WORD, DISPPARAMS*,
                                        VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

static HRESULT STDMETHODCALLTYPE PageGetParent(IAccessible* face, IDispatch** out) {
  PageItems items;
  HRESULT asked = Begin(face, Emptied(out), &items);
  return asked != S_OK ? asked : StandardObject(Self(face)->page, OBJID_WINDOW, out);
}

static HRESULT STDMETHODCALLTYPE PageGetChildCount(IAccessible* face, LONG* count) {
  PageItems items;
  HRESULT asked = Begin(face, Emptied(count), &items);
  if (asked == S_OK) *count = items.count;
  return asked;
}

static HRESULT STDMETHODCALLTYPE PageGetChild(IAccessible* face, VARIANT child, IDispatch** out) {
  PageItems items;
  int index;
  HRESULT asked = Begin(face, Emptied(out), &items, &child, &index);
  if (asked != S_OK) return asked;
  if (index == kSelf) return E_INVALIDARG;
  if (items.items[index].kind != PageItemKind::kWindow) return S_FALSE;  // a simple element
  return ChildObject(face, items.items[index].window, out);
}

static HRESULT STDMETHODCALLTYPE PageGetName(IAccessible* face, VARIANT child, BSTR* out) {
  PageItems items;
  int index;
  HRESULT asked = Begin(face, Emptied(out), &items, &child, &index);
  if (asked != S_OK) return asked;
  if (index == kSelf) return AnswerText(items.name, out);
  const PageItem& item = items.items[index];
  if (item.kind == PageItemKind::kWindow) {
    char caption[kNameSize] = "";
    GetWindowTextA(item.window, caption, sizeof caption);
    return AnswerText(caption, out);
  }
  return AnswerText(item.text, out);  // the bar's is empty: it is read by its value
}

static HRESULT STDMETHODCALLTYPE PageGetValue(IAccessible* face, VARIANT child, BSTR* out) {
  PageItems items;
  int index;
  HRESULT asked = Begin(face, Emptied(out), &items, &child, &index);
  if (asked != S_OK) return asked;
  if (index == kSelf || items.items[index].kind != PageItemKind::kProgress) return S_FALSE;
  char value[16];
  TextFormat(value, sizeof value, "%d%%", items.items[index].percent);
  return AnswerText(value, out);
}

static HRESULT STDMETHODCALLTYPE PageGetNothing(IAccessible* face, VARIANT child, BSTR* out) {
  PageItems items;
  int index;
  HRESULT asked = Begin(face, Emptied(out), &items, &child, &index);
  return asked != S_OK ? asked : S_FALSE;
}

static HRESULT STDMETHODCALLTYPE PageGetRole(IAccessible* face, VARIANT child, VARIANT* out) {
  PageItems items;
  int index;
  HRESULT asked = Begin(face, Emptied(out), &items, &child, &index);
  if (asked != S_OK) return asked;
  if (index == kSelf) {
    out->vt = VT_I4;
    out->lVal = ROLE_SYSTEM_CLIENT;
    return S_OK;
  }
  const PageItem& item = items.items[index];
  if (item.kind == PageItemKind::kWindow) return ChildWindowRole(item.window, out);
  out->vt = VT_I4;
  out->lVal = item.kind == PageItemKind::kProgress ? ROLE_SYSTEM_PROGRESSBAR
                                                   : ROLE_SYSTEM_STATICTEXT;
  return S_OK;
}

static HRESULT STDMETHODCALLTYPE PageGetState(IAccessible* face, VARIANT child, VARIANT* out) {
  PageItems items;
  int index;
  HRESULT asked = Begin(face, Emptied(out), &items, &child, &index);
  if (asked != S_OK) return asked;
  HWND window = index == kSelf ? Self(face)->page : items.items[index].window;
  LONG state = 0;
  if (index != kSelf && items.items[index].kind != PageItemKind::kWindow)
    state = STATE_SYSTEM_READONLY;
  else if (!IsWindowEnabled(window))
    state = STATE_SYSTEM_UNAVAILABLE;
  if (!IsWindowVisible(Self(face)->page)) state |= STATE_SYSTEM_INVISIBLE;
  out->vt = VT_I4;
  out->lVal = state;
  return S_OK;
}

static HRESULT STDMETHODCALLTYPE PageGetHelpTopic(IAccessible* face, BSTR* file, VARIANT child,
                                                  LONG* topic) {
  PageItems items;
  int index;
  const bool given = Emptied(file) & Emptied(topic);  // both emptied, whichever is null
  HRESULT asked = Begin(face, given, &items, &child, &index);
  return asked != S_OK ? asked : S_FALSE;
}

static HRESULT STDMETHODCALLTYPE PageGetFocus(IAccessible* face, VARIANT* out) {
  PageItems items;
  HRESULT asked = Begin(face, Emptied(out), &items);
  if (asked != S_OK) return asked;
  HWND focus = GetFocus();
  if (focus == Self(face)->page) return AnswerChild(face, items, kSelf, out);
  for (int i = 0; i < items.count; ++i)
    if (items.items[i].window && items.items[i].window == focus)
      return AnswerChild(face, items, i, out);
  return S_FALSE;
}

static HRESULT STDMETHODCALLTYPE PageGetSelection(IAccessible* face, VARIANT* out) {
  PageItems items;
  HRESULT asked = Begin(face, Emptied(out), &items);
  return asked != S_OK ? asked : S_FALSE;
}

// Selecting, acting and setting texts are not the page's: asked of a child it
// knows, the page says so.
static HRESULT Unsupported(IAccessible* face, const VARIANT& child) {
  PageItems items;
  int index;
  HRESULT asked = Begin(face, true, &items, &child, &index);
  return asked != S_OK ? asked : DISP_E_MEMBERNOTFOUND;
}

static HRESULT STDMETHODCALLTYPE PageSelect(IAccessible* face, LONG, VARIANT child) {
  return Unsupported(face, child);
}

static HRESULT STDMETHODCALLTYPE PageLocation(IAccessible* face, LONG* left, LONG* top, LONG* width,
                                          LONG* height, VARIANT child) {
  PageItems items;
  int index;
  const bool given = Emptied(left) & Emptied(top) & Emptied(width) & Emptied(height);
  HRESULT asked = Begin(face, given, &items, &child, &index);
  if (asked != S_OK) return asked;
  HWND page = Self(face)->page;
  RECT r = {};
  if (index == kSelf)
    GetClientRect(page, &r);
  else
    r = PlaceOf(page, items.items[index]);
  MapWindowPoints(page, nullptr, reinterpret_cast<POINT*>(&r), 2);
  *left = r.left;
  *top = r.top;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return S_OK;
}

// First and last child, next and previous sibling; spatial directions are left
// to the client, which has the locations.
static HRESULT STDMETHODCALLTYPE PageNavigate(IAccessible* face, LONG direction, VARIANT start,
                                          VARIANT* out) {
  PageItems items;
  int from, to = kNoItem;
  HRESULT asked = Begin(face, Emptied(out), &items, &start, &from);
  if (asked != S_OK) return asked;
  if (from == kSelf && direction == NAVDIR_FIRSTCHILD && items.count > 0) to = 0;
  if (from == kSelf && direction == NAVDIR_LASTCHILD && items.count > 0) to = items.count - 1;
  if (from >= 0 && direction == NAVDIR_NEXT && from + 1 < items.count) to = from + 1;
  if (from >= 0 && direction == NAVDIR_PREVIOUS && from > 0) to = from - 1;
  return AnswerChild(face, items, to, out);
}

static HRESULT STDMETHODCALLTYPE PageHitTest(IAccessible* face, LONG x, LONG y, VARIANT* out) {
  PageItems items;
  HRESULT asked = Begin(face, Emptied(out), &items);
  if (asked != S_OK) return asked;
  HWND page = Self(face)->page;
  POINT at = {x, y};
  ScreenToClient(page, &at);
  RECT client;
  GetClientRect(page, &client);
  if (!PtInRect(&client, at)) return S_FALSE;
  for (int i = 0; i < items.count; ++i) {
    RECT place = PlaceOf(page, items.items[i]);
    if (PtInRect(&place, at)) return AnswerChild(face, items, i, out);
  }
  return AnswerChild(face, items, kSelf, out);
}

static HRESULT STDMETHODCALLTYPE PageDoDefaultAction(IAccessible* face, VARIANT child) {
  return Unsupported(face, child);
}

static HRESULT STDMETHODCALLTYPE PagePutText(IAccessible* face, VARIANT child, BSTR) {
  return Unsupported(face, child);
}

static IAccessibleVtbl pageAccessibleVtbl = {
    .QueryInterface = PageQueryInterface,
    .AddRef = PageAddRef,
    .Release = PageRelease,
    .GetTypeInfoCount = PageGetTypeInfoCount,
    .GetTypeInfo = PageGetTypeInfo,
    .GetIDsOfNames = PageGetIDsOfNames,
    .Invoke = PageInvoke,
    .get_accParent = PageGetParent,
    .get_accChildCount = PageGetChildCount,
    .get_accChild = PageGetChild,
    .get_accName = PageGetName,
    .get_accValue = PageGetValue,
    .get_accDescription = PageGetNothing,
    .get_accRole = PageGetRole,
    .get_accState = PageGetState,
    .get_accHelp = PageGetNothing,
    .get_accHelpTopic = PageGetHelpTopic,
    .get_accKeyboardShortcut = PageGetNothing,
    .get_accFocus = PageGetFocus,
    .get_accSelection = PageGetSelection,
    .get_accDefaultAction = PageGetNothing,
    .accSelect = PageSelect,
    .accLocation = PageLocation,
    .accNavigate = PageNavigate,
    .accHitTest = PageHitTest,
    .accDoDefaultAction = PageDoDefaultAction,
    .put_accName = PagePutText,
    .put_accValue = PagePutText,
};

LRESULT AnswerGetObject(HWND page, WPARAM flags, LPARAM objectId, PageDescriber describe,
                        const void* context) {
  // The object id comes as a DWORD; compare it as one, whatever the extension.
  if (static_cast<LONG>(objectId) != OBJID_CLIENT || !LoadAccessibility())
    return DefWindowProcA(page, WM_GETOBJECT, flags, objectId);
  auto* object = static_cast<PageAccessible*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(PageAccessible)));
  if (!object) return 0;
  object->face.lpVtbl = &pageAccessibleVtbl;
  object->references = 1;
  object->page = page;
  object->describe = describe;
  object->context = context;
  LRESULT answer = library.lresultFromObject(kIidAccessible, flags,
                                             reinterpret_cast<IUnknown*>(&object->face));
  PageRelease(&object->face);  // the answer holds its own reference
  return answer;
}
