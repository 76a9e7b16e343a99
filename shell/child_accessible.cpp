// A struct with a vtable and a reference count, as the page's object is; every
// method but three is the window object's own, called as it came.
#define CINTERFACE
#include "shell/child_accessible.h"

// The face must stay the first member: the pointer handed out is the address of face, and Child
// turns it back into the whole struct by a plain cast. references starts at 1 for the caller of
// HandOutChild; window holds the reference taken over from that caller, and page holds one added
// there; both are released when the count reaches zero.
struct ChildAccessible {
  IAccessible face;  // first: the object is handed out as its face
  LONG references;
  IAccessible* window;  // the system's object of the child window
  IAccessible* page;
};

// Valid only for a face made by HandOutChild, since the cast assumes the ChildAccessible layout
// behind it.
static ChildAccessible* Child(IAccessible* face) {
  return reinterpret_cast<ChildAccessible*>(face);
}

// For each vtable slot, To takes that slot's arguments after the interface pointer and calls the
// same slot on the window object with them unchanged, so results and out-values come straight from
// it; for example, get_accName becomes the window object's get_accName(window, child, out).
template <auto Method>
struct Forward;
template <typename... Args,
          HRESULT(STDMETHODCALLTYPE* IAccessibleVtbl::*Method)(IAccessible*, Args...)>
struct Forward<Method> {
  static HRESULT STDMETHODCALLTYPE To(IAccessible* face, Args... args) {
    IAccessible* window = Child(face)->window;
    return (window->lpVtbl->*Method)(window, args...);
  }
};

// The interfaces of an accessible object are this one's; any other is the
// window object's (IOleWindow gives a reader the child's window).
static HRESULT STDMETHODCALLTYPE ChildQueryInterface(IAccessible* face, REFIID iid, void** out) {
  // A null out is refused before anything is asked of the window object. Interfaces other than the
  // three below come from the window object, so what they give acts on the system's object, not
  // this one.
  if (!out) return E_POINTER;
  IAccessible* window = Child(face)->window;
  if (!IsEqualGUID(iid, kIidAccessible) && !IsEqualGUID(iid, kIidDispatch) &&
      !IsEqualGUID(iid, kIidUnknown))
    return window->lpVtbl->QueryInterface(window, iid, out);
  *out = face;
  // The reference is added to this struct, so the Release a caller makes on the returned pointer
  // balances it.
  InterlockedIncrement(&Child(face)->references);
  return S_OK;
}

static ULONG STDMETHODCALLTYPE ChildAddRef(IAccessible* face) {
  return InterlockedIncrement(&Child(face)->references);
}

static ULONG STDMETHODCALLTYPE ChildRelease(IAccessible* face) {
  ChildAccessible* self = Child(face);
  // The count is returned as it stands after the decrement; at zero the struct must not be touched
  // after HeapFree.
  LONG left = InterlockedDecrement(&self->references);
  if (left == 0) {
    // Both held references are dropped before the memory goes, since the pointers live in it.
    self->window->lpVtbl->Release(self->window);
    self->page->lpVtbl->Release(self->page);
    HeapFree(GetProcessHeap(), 0, self);
  }
  return left;
}

static HRESULT STDMETHODCALLTYPE ChildGetParent(IAccessible* face, IDispatch** out) {
  if (!out) return E_POINTER;
  IAccessible* page = Child(face)->page;
  // The page's QueryInterface fills out and adds the reference the caller owns; a reader walking
  // up therefore lands on the page's object, not the window object's parent.
  return page->lpVtbl->QueryInterface(page, kIidDispatch, reinterpret_cast<void**>(out));
}

// One vtable serves every child object. C++ requires designated initializers in IAccessibleVtbl's
// member order, so a new entry must go in its place.
static IAccessibleVtbl childAccessibleVtbl = {
    .QueryInterface = ChildQueryInterface,
    .AddRef = ChildAddRef,
    .Release = ChildRelease,
    .GetTypeInfoCount = Forward<&IAccessibleVtbl::GetTypeInfoCount>::To,
    .GetTypeInfo = Forward<&IAccessibleVtbl::GetTypeInfo>::To,
    .GetIDsOfNames = Forward<&IAccessibleVtbl::GetIDsOfNames>::To,
    .Invoke = Forward<&IAccessibleVtbl::Invoke>::To,
    .get_accParent = ChildGetParent,
    .get_accChildCount = Forward<&IAccessibleVtbl::get_accChildCount>::To,
    .get_accChild = Forward<&IAccessibleVtbl::get_accChild>::To,
    .get_accName = Forward<&IAccessibleVtbl::get_accName>::To,
    .get_accValue = Forward<&IAccessibleVtbl::get_accValue>::To,
    .get_accDescription = Forward<&IAccessibleVtbl::get_accDescription>::To,
    .get_accRole = Forward<&IAccessibleVtbl::get_accRole>::To,
    .get_accState = Forward<&IAccessibleVtbl::get_accState>::To,
    .get_accHelp = Forward<&IAccessibleVtbl::get_accHelp>::To,
    .get_accHelpTopic = Forward<&IAccessibleVtbl::get_accHelpTopic>::To,
    .get_accKeyboardShortcut = Forward<&IAccessibleVtbl::get_accKeyboardShortcut>::To,
    .get_accFocus = Forward<&IAccessibleVtbl::get_accFocus>::To,
    .get_accSelection = Forward<&IAccessibleVtbl::get_accSelection>::To,
    .get_accDefaultAction = Forward<&IAccessibleVtbl::get_accDefaultAction>::To,
    .accSelect = Forward<&IAccessibleVtbl::accSelect>::To,
    .accLocation = Forward<&IAccessibleVtbl::accLocation>::To,
    .accNavigate = Forward<&IAccessibleVtbl::accNavigate>::To,
    .accHitTest = Forward<&IAccessibleVtbl::accHitTest>::To,
    .accDoDefaultAction = Forward<&IAccessibleVtbl::accDoDefaultAction>::To,
    .put_accName = Forward<&IAccessibleVtbl::put_accName>::To,
    .put_accValue = Forward<&IAccessibleVtbl::put_accValue>::To,
};

HRESULT HandOutChild(IAccessible* window, IAccessible* page, IDispatch** out) {
  auto* child = static_cast<ChildAccessible*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(ChildAccessible)));
  *out = reinterpret_cast<IDispatch*>(child);
  if (!child) {
    // The window reference is dropped on failure as well, keeping the rule that the caller gives
    // it up either way; the page is not touched.
    window->lpVtbl->Release(window);
    return E_OUTOFMEMORY;
  }
  child->face.lpVtbl = &childAccessibleVtbl;
  child->references = 1;
  child->window = window;
  child->page = page;
  // Balanced in ChildRelease; it keeps the page object alive as long as any of its children is
  // held.
  page->lpVtbl->AddRef(page);
  return S_OK;
}
