#pragma once
// Group: a view that owns its subviews in z-order (front first) and has one current
// subview. It routes events (mouse to the front-most view under the point; keys and
// commands through pre-process views, the current view and post-process views; broadcasts
// to all), draws its subviews back to front, and runs modal views.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/view.h"

namespace ui {

enum class SelectMode {
    Normal, // the view becomes current and gets the focus
    Enter,  // the group itself is being entered: the current view gets the focus back
    Leave,  // the group is being left
};

class Group : public View {
public:
    explicit Group(const Rect& bounds);
    // Loads the view fields, then the subviews and the current one.
    explicit Group(Stream& in);
    ~Group() override;

    // Inserts in front of every other subview; returns the view. Ownership passes to the group.
    View* insert(std::unique_ptr<View> view);
    template <class T> T* insert(std::unique_ptr<T> view) {
        return static_cast<T*>(insert(std::unique_ptr<View>(std::move(view))));
    }
    // Inserts directly in front of target (nullptr: at the back).
    View* insertBefore(std::unique_ptr<View> view, View* target);
    // Takes a view out of the group and hands it back (nullptr for a view the group only
    // borrows, which execView inserted).
    std::unique_ptr<View> remove(View* view);
    // Removes and destroys a subview.
    void destroy(View* view);

    int count() const { return static_cast<int>(subviews.size()); }
    // Subview by z-order position, 0 the front one.
    View* at(int index) const;
    int indexOf(const View* view) const; // -1 when not a subview
    View* first() const { return at(0); }
    View* last() const { return at(count() - 1); }

    // Visits the subviews front to back. Safe when the action removes or destroys views.
    template <class F> void forEach(F&& action) {
        std::vector<View*> snapshot = views();
        for (View* v : snapshot)
            if (indexOf(v) >= 0)
                action(v);
    }
    // The first subview, front to back, for which the test holds.
    template <class F> View* firstThat(F&& test) const {
        for (const Entry& e : subviews)
            if (test(e.view))
                return e.view;
        return nullptr;
    }
    std::vector<View*> views() const;

    // Focus.
    View* current = nullptr;
    void setCurrent(View* view, SelectMode mode);
    // Makes the next (forwards: towards the front, in insertion order) or previous
    // selectable view current; false when no other view could take the focus.
    bool focusNext(bool forwards);
    void selectNext(bool forwards);

    // Overrides.
    void draw() override;
    void handleEvent(Event& event) override;
    void changeBounds(const Rect& bounds) override;
    void setState(std::uint16_t flag, bool enable) override;
    bool valid(std::uint16_t command) override;
    std::uint16_t getHelpCtx() const override;
    std::uint16_t execute() override;
    void endModal(std::uint16_t command) override;
    std::size_t dataSize() const override;
    void getData(void* record) override;
    void setData(const void* record) override;
    std::uint16_t streamType() const override;
    void store(Stream& out) const override;

    // Runs view modally: inserts it when it has no owner, loops until endModal, takes it out
    // again and returns the command that ended it. The caller keeps ownership of the view.
    std::uint16_t execView(View& view);

    // Redraw locking: drawView requests made while locked are kept until the last unlock.
    void lock();
    void unlock();
    bool locked() const { return lockCount > 0; }

    // The phase of focused-event routing, for views that act differently before or after the
    // current view (a button's hot key, say). The current view itself gets the event in the
    // pre- and post-process phases too when it has those options.
    enum class Phase {
        Focused,
        PreProcess,
        PostProcess,
    };
    Phase phase = Phase::Focused;

    // The command that ends a modal loop; 0 while it runs.
    std::uint16_t endState = 0;

protected:
    // Inserts without touching ownership; used for the borrowed views of execView.
    void insertView(View* view, View* target, bool owned);
    bool lockPending = false;

private:
    struct Entry {
        View* view;
        bool owned;
    };
    void removeView(View* view);
    View* findNext(bool forwards) const;
    std::vector<Entry> subviews; // front first
    int lockCount = 0;

    friend class View;
};

} // namespace ui
