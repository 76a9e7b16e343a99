/*
 * Records what an accessibility client sees of a window's client object and its children in a
 * tab-separated text file, one line per node, and reads such a file back as AccessibleNode values.
 * WriteAccessibleTree is the writer, used by wizard_driver. ReadAccessibleTree starts that program
 * with the window's class name and the file path, pumps messages until it exits, then parses the
 * file. Each line holds role, name, value, the client-relative rectangle and the faults that
 * Faults found. With leaveBy, a last line records the root's answers after the window is gone, and
 * the reader folds that line into the first node.
 */
#include "kit/accessible_tree.h"

#include <oleacc.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "kit/files.h"
#include "kit/processes.h"

// MinGW's import library gives IID_IAccessible as an import stub, not the data.
static const IID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf,
                                   {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Keeps each node on one line of the file: "a\nb" becomes the four characters a, backslash, n, b.
std::string EscapedLines(const std::string& text) {
  std::string escaped;
  for (char c : text) escaped += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
  return escaped;
}

// Takes ownership of the BSTR and frees it in every case; a null one gives an empty string. The
// text passes through a 4096-byte ANSI buffer before escaping.
static std::string Narrow(BSTR text) {
  char narrow[4096] = "";
  if (text) WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
  SysFreeString(text);
  return EscapedLines(narrow);
}

// Writes one line for child id of object. The role text stays "?" unless get_accRole answers a
// VT_I4. The screen location becomes client coordinates as left top right bottom: at screen
// (110,220) with size 30 by 10, and the client origin at screen (100,200), it writes "10 20 40
// 30".
static void WriteNode(FILE* out, HWND window, IAccessible* object, LONG id, const char* faults) {
  VARIANT child = {};
  child.vt = VT_I4;
  child.lVal = id;
  BSTR name = nullptr, value = nullptr;
  object->get_accName(child, &name);
  object->get_accValue(child, &value);
  VARIANT role = {};
  char roleText[64] = "?";
  if (SUCCEEDED(object->get_accRole(child, &role)) && role.vt == VT_I4)
    GetRoleTextA(role.lVal, roleText, sizeof roleText);
  LONG l = 0, t = 0, w = 0, h = 0;
  object->accLocation(&l, &t, &w, &h, child);
  POINT corner = {l, t};
  ScreenToClient(window, &corner);
  fprintf(out, "%s\t%s\t%s\t%ld %ld %ld %ld\t%s\n", roleText, Narrow(name).c_str(),
          Narrow(value).c_str(), corner.x, corner.y, corner.x + w, corner.y + h, faults);
}

// "place=code " in this list for each answer but `expected` of the 16 methods that take a child
// id, asked of `id` (by CHILDID_SELF also of the 5 others). A null out-pointer cannot be tried:
// the proxy refuses it (RPC_X_NULL_REF_POINTER) before the call leaves this process.
static std::string Faults(IAccessible* o, LONG id, HRESULT expected) {
  VARIANT c = {}, v = {};  // v: room for every answer
  c.vt = VT_I4, c.lVal = id;
  // Every BSTR answer lands in the same VARIANT v, since only the result codes are compared.
  BSTR* s = &v.bstrVal;
  // A braced list runs all 21 calls, left to right, whatever the id; the loop below decides how
  // many of them are compared.
  const HRESULT answer[] = {
      o->get_accChild(c, &v.pdispVal), o->get_accName(c, s), o->get_accValue(c, s),
      o->get_accDescription(c, s), o->get_accRole(c, &v), o->get_accState(c, &v),
      o->get_accHelp(c, s), o->get_accHelpTopic(s, c, &v.lVal), o->get_accKeyboardShortcut(c, s),
      o->get_accDefaultAction(c, s), o->accSelect(SELFLAG_TAKEFOCUS, c),
      o->accLocation(&v.lVal, &v.lVal, &v.lVal, &v.lVal, c), o->accNavigate(NAVDIR_NEXT, c, &v),
      o->accDoDefaultAction(c), o->put_accName(c, nullptr), o->put_accValue(c, nullptr),
      o->get_accParent(&v.pdispVal), o->get_accChildCount(&v.lVal), o->get_accFocus(&v),
      o->get_accSelection(&v), o->accHitTest(0, 0, &v)};
  std::string faults;
  // Indexes 16 to 20 are the methods without a child id, compared only for CHILDID_SELF. A
  // mismatch adds index=code, e.g. "1=0 " when get_accName answers S_OK where E_INVALIDARG was
  // expected.
  for (int i = 0; i < (id == CHILDID_SELF ? 21 : 16); ++i)
    if (answer[i] != expected) faults += std::to_string(i) + '=' + std::to_string(answer[i]) + ' ';
  return faults;
}

bool WriteAccessibleTree(HWND window, const std::string& path, const char* leaveBy) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IAccessible* root = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                        reinterpret_cast<void**>(&root))))
    return false;
  LONG count = 0, got = 0;
  root->get_accChildCount(&count);
  // At least one slot, so data() stays valid when the count is 0 or fails.
  std::vector<VARIANT> children(count > 0 ? count : 1);
  if (count > 0) AccessibleChildren(root, 0, count, children.data(), &got);
  FILE* out = fopen(path.c_str(), "w");
  if (out) {
    // The root's faults come from asking about id count + 1, one past the last child; with 3
    // children that is id 4, which every method should refuse with E_INVALIDARG.
    WriteNode(out, window, root, CHILDID_SELF, Faults(root, count + 1, E_INVALIDARG).c_str());
    for (LONG i = 0; i < got; ++i) {
      VARIANT& c = children[i];
      IAccessible *object = nullptr, *up = nullptr;  // up: the page's object again, as root
      IDispatch* parent = nullptr;
      // A VT_I4 child is a simple element written through root by its id; a VT_DISPATCH child is
      // written through its own object.
      if (c.vt == VT_I4)
        WriteNode(out, window, root, c.lVal, "");
      else if (c.vt == VT_DISPATCH && c.pdispVal &&
               SUCCEEDED(c.pdispVal->QueryInterface(kIidAccessible,
                                                    reinterpret_cast<void**>(&object)))) {
        if (SUCCEEDED(object->get_accParent(&parent)) && parent)
          parent->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&up)), parent->Release();
        // Marks the child "parent" when get_accParent does not lead back to the very same root
        // pointer.
        WriteNode(out, window, object, CHILDID_SELF, up == root ? "" : "parent");
        if (up) up->Release();
        object->Release();
      }
      VariantClear(&c);
    }
    if (leaveBy && ClickButton(window, leaveBy))  // the page goes; this client holds its object
      for (int i = 0; i < 200 && IsWindow(window); ++i) Sleep(50);
    // Id 0 is CHILDID_SELF; once the window is gone, every method should answer
    // CO_E_OBJNOTCONNECTED.
    if (leaveBy) WriteNode(out, window, root, 0, Faults(root, 0, CO_E_OBJNOTCONNECTED).c_str());
    fclose(out);
  }
  root->Release();
  // False only when the file could not be opened; a root that cannot be read returned false
  // earlier.
  return out != nullptr;
}

// The nodes of such a file (empty when there is none).
static std::vector<AccessibleNode> ReadAccessibleTree(const std::string& path) {
  std::vector<AccessibleNode> nodes;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    AccessibleNode node = {};
    std::getline(fields, node.role, '\t');
    std::getline(fields, node.name, '\t');
    std::getline(fields, node.value, '\t');
    fields >> node.place.left >> node.place.top >> node.place.right >> node.place.bottom;
    // std::ws skips the tab after the rectangle, so an empty faults field reads as "".
    std::getline(fields >> std::ws, node.faults);
    nodes.push_back(node);
  }
  return nodes;
}

std::vector<AccessibleNode> ReadAccessibleTree(HWND window, const std::string& file,
                                              const char* leaveBy) {
  char className[64] = "";
  GetClassNameA(window, className, sizeof className);
  // Deleting any earlier file makes a driver that writes nothing give an empty result.
  DeleteFileA(file.c_str());
  PROCESS_INFORMATION driver;
  if (!StartProcess(ModuleFolder() + "\\wizard_driver.exe",
                    std::string("tree ") + className + " \"" + file + "\"" +
                        (leaveBy ? std::string(" \"") + leaveBy + "\"" : ""), "", &driver))
    return {};
  // Pumps this thread's messages for up to 30 seconds while the driver runs.
  PumpUntil([&] { return WaitForSingleObject(driver.hProcess, 0) == WAIT_OBJECT_0; }, 30000);
  DWORD code;
  EndProcess(&driver, 0, &code);
  std::vector<AccessibleNode> nodes = ReadAccessibleTree(file);
  if (leaveBy && nodes.size() > 1)  // the page's object asked again once gone: its last line
    nodes.front().faults += nodes.back().faults, nodes.pop_back();
  return nodes;
}

