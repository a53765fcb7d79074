#pragma once
// Keys typed into a window before its page can take them: held in order, then handed on.

#include <gtk/gtk.h>

#include <vector>

namespace torvo::platform::gtk {

class KeyHold {
public:
    // Starts holding the window's keys at once.
    explicit KeyHold(GtkWindow* window);
    ~KeyHold();
    KeyHold(const KeyHold&) = delete;
    KeyHold& operator=(const KeyHold&) = delete;

    // Holds every key from now on, for at most a few seconds: a page that never asks for its
    // keys must not keep them from the user for good.
    void hold();
    // Hands every held key to the window, in the order typed, and lets later keys straight through.
    void release();
    // Forgets every held key and lets later keys straight through: what was typed for a page
    // that will not come has no program left to reach.
    void drop();
    bool holding() const { return holding_; }

private:
    static gboolean on_key(GtkWidget* widget, GdkEventKey* event, gpointer self);
    static gboolean on_time_up(gpointer self);
    void stop_timer();

    GtkWindow* window_;
    std::vector<GdkEvent*> held_;
    bool holding_ = false;
    guint timer_ = 0;
};

}  // namespace torvo::platform::gtk
