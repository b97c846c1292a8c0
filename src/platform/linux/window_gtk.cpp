/*
 * Opens and runs the program's main window, a GTK toplevel holding a WebKit web view whose website
 * data and cache live under the profile folder. The constructor installs SIGTERM and SIGINT
 * sources before any window exists, and create builds the Impl of widgets and a main loop and
 * publishes it into m_impl only at its end. run spins that loop until a close request or the
 * window's destruction quits it, and destroy then tears the widget down, drains pending events and
 * frees the loop. Every public method checks m_impl first, so calls before create or after destroy
 * do nothing.
 */
#include "platform/linux/window_gtk.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>

#include "shell/embedded.h"
#include "shell/lock.h"

// Set only by a create call that succeeds; the window owns the view once it is added as its child.
struct GtkWebWindow::Impl {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  GMainLoop* loop = nullptr;
};

namespace {

// The pixbuf is returned with a reference the caller must drop; it is null when the embedded bytes
// cannot be decoded.
GdkPixbuf* iconPixbuf() {
  std::string_view png = embeddedFile("assets/icon.png");
  GInputStream* stream = g_memory_input_stream_new_from_data(png.data(), static_cast<gssize>(png.size()), nullptr);
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_stream(stream, nullptr, nullptr);
  // The stream was given no destroy function, so dropping it leaves the embedded bytes untouched.
  g_object_unref(stream);
  return pixbuf;
}

// The default context menu is part of the developer surface; pages get none.
gboolean suppressContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
  // TRUE marks the event handled, so WebKit shows no menu.
  return TRUE;
}


}  // namespace

// SIGTERM and SIGINT close the window the way the user would. The handlers go
// in before anything else starts; a signal that comes before the window runs
// is dispatched as soon as its loop does.
GtkWebWindow::GtkWebWindow() {
  // The unary plus turns the captureless lambda into the plain function pointer that a GLib source
  // callback needs.
  auto close = +[](gpointer self) -> gboolean {
    auto* impl = static_cast<GtkWebWindow*>(self)->m_impl.get();
    // Before create or after destroy, m_impl is null and the signal is ignored.
    if (impl) gtk_window_close(GTK_WINDOW(impl->window));
    // The source stays installed, so each later signal asks for a close again.
    return G_SOURCE_CONTINUE;
  };
  // The ids are kept so the destructor can remove both sources, which carry this object's address.
  m_signalSources[0] = g_unix_signal_add(SIGTERM, close, this);
  m_signalSources[1] = g_unix_signal_add(SIGINT, close, this);
}
GtkWebWindow::~GtkWebWindow() {
  // The signal sources go first, so no signal callback can reach this object while it is torn
  // down.
  for (guint id : m_signalSources) g_source_remove(id);
  destroy();
}

bool GtkWebWindow::create(const std::string& title, const std::string& profileDir) {
  // Fails without changing any state when GTK cannot open a display.
  if (!gtk_init_check(nullptr, nullptr)) return false;
  auto impl = std::make_unique<Impl>();

  std::string dataDir = profileDir + "/data";
  std::string cacheDir = profileDir + "/cache";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", dataDir.c_str(),
                                                                   "base-cache-directory", cacheDir.c_str(), nullptr);
  // The context keeps its own reference to the data manager, so the local one is dropped; the
  // context likewise stays referenced by the view.
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  impl->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
  g_object_unref(context);
  // On failure the local Impl is discarded and m_impl stays null.
  if (!impl->view) return false;

  WebKitSettings* settings = webkit_web_view_get_settings(impl->view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  // Lets page scripts use the clipboard.
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  g_signal_connect(impl->view, "context-menu", G_CALLBACK(suppressContextMenu), nullptr);

  impl->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(impl->window), title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(impl->window), 1100, 720);
  gtk_window_set_position(GTK_WINDOW(impl->window), GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(GTK_WINDOW(impl->window), TRUE);
  if (GdkPixbuf* icon = iconPixbuf()) {
    gtk_window_set_icon(GTK_WINDOW(impl->window), icon);
    g_object_unref(icon);
  }
  gtk_container_add(GTK_CONTAINER(impl->window), GTK_WIDGET(impl->view));
  // Keyboard focus moves into the web view whenever the window is shown.
  g_signal_connect_swapped(impl->window, "focus-in-event", G_CALLBACK(gtk_widget_grab_focus), impl->view);

  // The loop uses the default context and is not running yet.
  impl->loop = g_main_loop_new(nullptr, FALSE);
  // Destroying the window by any route also ends run.
  g_signal_connect_swapped(impl->window, "destroy", G_CALLBACK(g_main_loop_quit), impl->loop);
  // A close request only quits the loop; returning TRUE keeps GTK from destroying the window,
  // which is left to destroy().
  g_signal_connect(impl->window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer loop) -> gboolean {
                     g_main_loop_quit(static_cast<GMainLoop*>(loop));
                     return TRUE;  // the window is destroyed later, in order
                   }),
                   impl->loop);

  gtk_widget_show_all(impl->window);
  gtk_widget_grab_focus(GTK_WIDGET(impl->view));
  // Published last, so the signal callbacks and the other methods see either no window or a
  // complete one.
  m_impl = std::move(impl);
  return true;
}

uintptr_t GtkWebWindow::nativeHandle() const {
  // Zero means no window.
  return m_impl ? reinterpret_cast<uintptr_t>(m_impl->window) : 0;
}

void GtkWebWindow::setSize(int width, int height) {
  if (m_impl) gtk_window_resize(GTK_WINDOW(m_impl->window), width, height);
}

void GtkWebWindow::navigate(const std::string& url) {
  if (m_impl) webkit_web_view_load_uri(m_impl->view, url.c_str());
}

void GtkWebWindow::run() {
  // Blocks until a close request or the window's destruction quits the loop.
  if (m_impl) g_main_loop_run(m_impl->loop);
}

void GtkWebWindow::destroy() {
  if (!m_impl) return;
  // Destroying the widget fires the "destroy" handler, which still uses the loop, so the loop is
  // released only after the pending events are processed.
  gtk_widget_destroy(m_impl->window);
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  g_main_loop_unref(m_impl->loop);
  m_impl.reset();
}

void GtkWebWindow::restoreAndFocus(uintptr_t handle) {
  // With a null context this runs on the default main context: at once when the caller owns it,
  // otherwise queued for the main loop.
  g_main_context_invoke(
      nullptr,
      +[](gpointer data) -> gboolean {
        // The window may have gone between the request and this callback.
        if (mainWindowHandle.load() != reinterpret_cast<uintptr_t>(data)) return G_SOURCE_REMOVE;
        // The cast is done only once the handle has matched the live window.
        GtkWindow* window = GTK_WINDOW(data);
        GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
        // gdk is null while the window is not realised; a minimised window is first restored.
        if (gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED)) gtk_window_deiconify(window);
        // Raises the window and gives it focus.
        gtk_window_present(window);
        return G_SOURCE_REMOVE;
      },
      reinterpret_cast<gpointer>(handle));
}
