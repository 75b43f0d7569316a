/*
 * Finds, raises and shows X11 windows over XCB. Each public function opens its own Display, does
 * its work through it and lets the destructor sync and close the connection. A search reads the
 * root's _NET_CLIENT_LIST first and falls back to walking the window tree, with Matcher comparing
 * titles in both cases. Activation and state changes go to the root as client messages for a
 * window manager, partly doubled by direct requests to the server. Having no display or no such
 * window comes back as 0 or false.
 */
#include "runtime/core/x11_windows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace rt {
namespace {

// One short-lived connection per call: these are rare, and the program's own Qt connection
// is left alone.
class Display {
 public:
  // A failure leaves conn_ null, so ok() is the one test a caller needs. It has to come first,
  // because the other methods use conn_ and screen_ unchecked.
  Display() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return;
    int screen_num = 0;
    conn_ = xcb_connect(name, &screen_num);
    // xcb_connect hands back an object even when it fails, so the error has to be asked for, and
    // the failed connection still needs a disconnect to free it.
    if (xcb_connection_has_error(conn_)) {
      xcb_disconnect(conn_);
      conn_ = nullptr;
      return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    // The screen number comes from the display name: ":0.1" gives 1, so one step reaches the
    // second root. A number past the end leaves it.rem at 0, and the connection is given up below.
    for (int i = 0; i < screen_num && it.rem; ++i) xcb_screen_next(&it);
    screen_ = it.rem ? it.data : nullptr;
    if (!screen_) {
      xcb_disconnect(conn_);
      conn_ = nullptr;
    }
  }
  // The focus query serves only as a round trip: the server handles the requests of one connection
  // in order, so its reply proves that the earlier ones were handled.
  ~Display() {
    if (conn_) {
      // Make sure the server has acted on everything before the connection goes.
      free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
      xcb_disconnect(conn_);
    }
  }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool ok() const { return conn_ != nullptr; }
  xcb_connection_t* conn() const { return conn_; }
  xcb_screen_t* screen() const { return screen_; }

  // The 0 for only_if_exists makes the server create a missing atom, so XCB_ATOM_NONE comes back
  // only when the request itself fails. Each call waits for a reply.
  xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        conn_, xcb_intern_atom(conn_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(r);
    return a;
  }

  // The property's bytes and type; false when it is missing.
  bool property(xcb_window_t w, xcb_atom_t prop, std::string& bytes, xcb_atom_t* type) {
    // The length is counted in 32-bit units, so up to 65536 bytes are fetched, which is room for
    // 16384 window ids.
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        conn_, xcb_get_property(conn_, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 16384), nullptr);
    if (!r) return false;
    // A missing property still gets a reply, with type none. One that is present but empty returns
    // true with empty bytes; on false, bytes and type keep their old contents.
    bool ok = r->type != XCB_ATOM_NONE;
    if (ok) {
      int len = xcb_get_property_value_length(r);
      bytes.assign(static_cast<const char*>(xcb_get_property_value(r)),
                   static_cast<size_t>(len < 0 ? 0 : len));
      if (type) *type = r->type;
    }
    free(r);
    return ok;
  }

  // Viewable means that the window and all its ancestors are mapped. A window that has gone gives
  // a null reply and counts as not viewable.
  bool viewable(xcb_window_t w) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(conn_, xcb_get_window_attributes(conn_, w), nullptr);
    bool v = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return v;
  }

  bool exists(xcb_window_t w) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(conn_, xcb_get_window_attributes(conn_, w), nullptr);
    free(a);
    return a != nullptr;
  }

  // The event names w but is sent to the root with the two substructure masks, which is where a
  // window manager listens for such requests. The memset also zeroes the fifth data word, which is
  // not set here.
  void send_to_root(xcb_window_t w, xcb_atom_t type, uint32_t d0, uint32_t d1, uint32_t d2,
                    uint32_t d3 = 0) {
    xcb_client_message_event_t ev;
    memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = type;
    ev.data.data32[0] = d0;
    ev.data.data32[1] = d1;
    ev.data.data32[2] = d2;
    ev.data.data32[3] = d3;
    xcb_send_event(conn_, 0, screen_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
  }

 private:
  xcb_connection_t* conn_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
};

std::string latin1_to_utf8(std::string_view s) {
  std::string out;
  // A Latin-1 byte is its own code point, so one from 0x80 up becomes two UTF-8 bytes: 0xE9 gives
  // 0xC3 0xA9. The unsigned type keeps such bytes from turning negative.
  for (unsigned char c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Holds references to the display and the title, so it must not outlive either. The atoms are
// interned once by the caller, which saves round trips for each window tested.
struct Matcher {
  Display& d;
  const std::string& title;
  xcb_atom_t net_wm_name, utf8_string, compound_text;

  bool matches(xcb_window_t w) {
    std::string bytes;
    xcb_atom_t type = XCB_ATOM_NONE;
    // A different _NET_WM_NAME does not settle the matter: WM_NAME is still compared.
    if (d.property(w, net_wm_name, bytes, &type) && bytes == title) return true;
    if (!d.property(w, XCB_ATOM_WM_NAME, bytes, &type)) return false;
    if (type == utf8_string) return bytes == title;
    // COMPOUND_TEXT without escape sequences is plain Latin-1, like STRING; other
    // encodings are left to _NET_WM_NAME.
    if (type == XCB_ATOM_STRING || (type == compound_text && bytes.find('\x1b') == bytes.npos))
      return latin1_to_utf8(bytes) == title;
    return false;
  }

  // Depth-first over viewable windows: a window manager's frames hold the client windows.
  xcb_window_t walk(xcb_window_t parent, int depth) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(d.conn(), xcb_query_tree(d.conn(), parent), nullptr);
    if (!tree) return 0;
    xcb_window_t* kids = xcb_query_tree_children(tree);
    int n = xcb_query_tree_children_length(tree);
    // The ids are copied so that the reply can be freed before the recursion starts.
    std::vector<xcb_window_t> children(kids, kids + n);
    free(tree);
    // Topmost first, as the stacking order runs bottom to top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (!d.viewable(*it)) continue;
      if (matches(*it)) return *it;
      // The root's children are tested at depth 0 and the last recursion runs at depth 3, so
      // windows down to four levels below the root are found.
      if (depth < 3) {
        if (xcb_window_t found = walk(*it, depth + 1)) return found;
      }
    }
    return 0;
  }
};

}  // namespace

unsigned long find_top_level_window(const std::string& exact_title) {
  Display d;
  if (!d.ok()) return 0;
  Matcher m{d, exact_title, d.atom("_NET_WM_NAME"), d.atom("UTF8_STRING"), d.atom("COMPOUND_TEXT")};
  std::string list;
  xcb_atom_t type = XCB_ATOM_NONE;
  if (d.property(d.screen()->root, d.atom("_NET_CLIENT_LIST"), list, &type) &&
      type == XCB_ATOM_WINDOW && !list.empty()) {
    // The bytes are copied into properly typed ids; 12 bytes give three. With equal titles the
    // first in list order wins, while the tree walk prefers the topmost.
    std::vector<xcb_window_t> ids(list.size() / sizeof(xcb_window_t));
    memcpy(ids.data(), list.data(), ids.size() * sizeof(xcb_window_t));
    for (xcb_window_t w : ids)
      if (d.viewable(w) && m.matches(w)) return w;
  }
  // Reached when the root has no usable client list and also when no window in it matches.
  return m.walk(d.screen()->root, 0);
}

// True means that the window existed and the requests were sent, not that the window manager
// followed them.
bool bring_window_to_top(unsigned long id) {
  Display d;
  if (!d.ok() || id == 0) return false;
  xcb_window_t w = static_cast<xcb_window_t>(id);
  if (!d.exists(w)) return false;
  // Source 2: a request on the user's behalf, which window managers honour.
  d.send_to_root(w, d.atom("_NET_ACTIVE_WINDOW"), 2, XCB_CURRENT_TIME, 0);
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(d.conn(), w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  // The server answers a focus request for a window that is not viewable with an error, hence the
  // test.
  if (d.viewable(w)) xcb_set_input_focus(d.conn(), XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
  xcb_flush(d.conn());
  return true;
}

bool show_window(unsigned long id, int command) {
  Display d;
  if (!d.ok() || id == 0) return false;
  xcb_window_t w = static_cast<xcb_window_t>(id);
  if (!d.exists(w)) return false;
  const xcb_atom_t state = d.atom("_NET_WM_STATE");
  const xcb_atom_t vert = d.atom("_NET_WM_STATE_MAXIMIZED_VERT");
  const xcb_atom_t horz = d.atom("_NET_WM_STATE_MAXIMIZED_HORZ");
  // These are the action codes of the _NET_WM_STATE message. One message changes both directions
  // together, and the final 1 marks the sender as an ordinary application.
  enum { kRemove = 0, kAdd = 1 };
  switch (command) {
    case 0:  // hide
      xcb_unmap_window(d.conn(), w);
      break;
    case 2:
    case 6:
    case 7:  // minimize: ICCCM IconicState
      d.send_to_root(w, d.atom("WM_CHANGE_STATE"), 3, 0, 0);
      break;
    case 3: {  // maximize
      // The state message is meant for a mapped window, so a hidden one is mapped first.
      xcb_map_window(d.conn(), w);
      d.send_to_root(w, state, kAdd, vert, horz, 1);
      // Without a window manager the message does nothing: size it to the screen directly.
      const uint32_t geo[] = {0, 0, d.screen()->width_in_pixels, d.screen()->height_in_pixels};
      xcb_configure_window(d.conn(), w,
                           XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                               XCB_CONFIG_WINDOW_HEIGHT,
                           geo);
      break;
    }
    case 1:
    case 9:  // normal / restore
      d.send_to_root(w, state, kRemove, vert, horz, 1);
      // Mapping is also how a minimized window returns to its normal state under ICCCM.
      xcb_map_window(d.conn(), w);
      break;
    default:  // show in its current state
      xcb_map_window(d.conn(), w);
      break;
  }
  xcb_flush(d.conn());
  return true;
}

}  // namespace rt
