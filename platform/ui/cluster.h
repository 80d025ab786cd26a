#pragma once
// Clusters: a column (or several) of items that share one 16-bit data word. Check boxes show
// one bit of the word each, and keep the bits they do not show; radio buttons show which item
// the word names. Arrow keys move between items, Space presses the current one, a click or
// Alt with an item's hot key (the bare key where the focused control does not take it) selects
// the cluster and presses that item.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/view.h"

namespace ui {

class Cluster : public View {
public:
    // Item texts mark their hot keys between '~'.
    Cluster(const Rect& bounds, std::vector<std::string> items);
    explicit Cluster(Stream& in);

    void handleEvent(Event& event) override;
    void setState(std::uint16_t flag, bool enable) override;
    void store(Stream& out) const override;

    std::size_t dataSize() const override { return sizeof(std::uint16_t); }
    void getData(void* record) override;
    void setData(const void* record) override;

    std::uint16_t value = 0;
    int current = 0; // the item the cursor is on

    int itemCount() const { return static_cast<int>(texts.size()); }
    virtual bool mark(int item) const = 0;
    virtual void press(int item) = 0;
    // Moving onto an item; radio buttons select it.
    virtual void movedTo(int item) { (void)item; }

protected:
    // Draws every item as icon (e.g. " [ ] ") with marker at markerAt when mark() holds.
    void drawBox(std::string_view icon, char marker, int markerAt);

private:
    int columnOf(int item) const;
    int rowOf(int item) const;
    int itemAt(Point local) const;
    int columnWidth() const;
    void moveCurrent(int to);
    // Makes item current and presses it, as a click or its hot key does.
    void choose(int item);

    std::vector<std::string> texts;
};

class CheckBoxes : public Cluster {
public:
    using Cluster::Cluster;
    std::uint16_t streamType() const override;
    void draw() override;
    bool mark(int item) const override;
    void press(int item) override;
};

class RadioButtons : public Cluster {
public:
    using Cluster::Cluster;
    std::uint16_t streamType() const override;
    void draw() override;
    bool mark(int item) const override;
    void press(int item) override;
    void movedTo(int item) override;
    void setData(const void* record) override;
};

} // namespace ui
