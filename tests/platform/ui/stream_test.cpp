/*
 * Writes views to streams and reads them back, in memory and through files, and feeds the reader
 * damaged input. An object is stored as a type word followed by its own data, base class first; on
 * reading, the registry maps the type word to the class to build. Errors stay with the stream:
 * after the first one, reads give zero or empty values and no object comes out, so a caller can
 * read a whole structure and check the status once. References between views are stored as peer
 * references inside their group and are resolved to the newly loaded views.
 */
#include "platform/ui/stream.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ui/frame.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/window.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::MemoryStream;
using ui::Rect;
using ui::Stream;

// A view that refers to two peers, as an editor refers to its scroll bars.
class Linked : public ui::View {
public:
    static constexpr std::uint16_t type = 200;
    explicit Linked(const Rect& r)
        : ui::View(r) {}
    // Reads exactly what store writes and in the same order: the base view, h, v, then the note.
    // The null defaults of the members are applied before this body runs, so they do not undo what
    // is read here.
    explicit Linked(Stream& in)
        : ui::View(in) {
        in.getPeerRef(h);
        in.getPeerRef(v);
        // A longer string is a read error, so a note of more than 20 characters could be stored
        // but not loaded again.
        note = in.readString(20);
    }
    // The number written ahead of the object. It has to be the one the class is registered under,
    // or the reader cannot find the constructor.
    std::uint16_t streamType() const override { return type; }
    void store(Stream& out) const override {
        ui::View::store(out);
        out.putPeerRef(h);
        out.putPeerRef(v);
        out.writeString(note);
    }
    ui::ScrollBar* h = nullptr;
    ui::ScrollBar* v = nullptr;
    std::string note;
};

ui::StreamRegistry registry() {
    // A stream can only build classes that its registry knows, so the test's own view is added to
    // the core ones. Its number must not clash with theirs.
    ui::StreamRegistry r;
    ui::registerCoreTypes(r);
    r.add<Linked>(Linked::type);
    return r;
}

// Builds a window whose fields are set to distinct values, so that a field lost or swapped in
// storing shows up in the comparison. It has a nested group, and a view that points at both scroll
// bars.
std::unique_ptr<ui::Window> sampleWindow() {
    auto w = std::make_unique<ui::Window>(Rect(3, 2, 50, 20), "Notes", 3);
    w->palette = ui::WindowColor::Cyan;
    w->helpCtx = 2700;
    w->options |= ui::ofTileable;
    w->zoomRect = Rect(1, 1, 60, 21);
    ui::ScrollBar* v = w->standardScrollBar(ui::ScrollBarSide::Vertical);
    ui::ScrollBar* h = w->standardScrollBar(ui::ScrollBarSide::Horizontal);
    v->setParams(7, 0, 40, 17, 1);
    h->setParams(2, 0, 10, 5, 1);
    auto inner = std::make_unique<ui::Group>(Rect(1, 1, 20, 5));
    inner->insert(std::make_unique<ui::View>(Rect(0, 0, 5, 1)));
    w->insert(std::move(inner));
    // The view goes into the same window as the bars it points to, because a peer reference can
    // only name a view of the same group. It is made selectable so that it can become the current
    // view, which is stored as well.
    auto l = std::make_unique<Linked>(Rect(1, 6, 40, 16));
    l->h = h;
    l->v = v;
    l->note = "links";
    l->options |= ui::ofSelectable;
    Linked* lp = w->insert(std::move(l));
    lp->select();
    return w;
}

std::vector<std::uint8_t> stored(const ui::View& v) {
    MemoryStream out;
    out.putObject(&v);
    EXPECT_TRUE(out.ok());
    return out.bytes();
}

TEST(Stream, WindowTreeComesBackEqual) {
    ui::StreamRegistry reg = registry();
    std::unique_ptr<ui::Window> original = sampleWindow();
    const std::vector<std::uint8_t> bytes = stored(*original);

    MemoryStream in(bytes);
    // The stream is given a pointer to the registry, which is declared before it and so outlives
    // it.
    in.setRegistry(&reg);
    std::unique_ptr<ui::Window> copy = in.getObjectAs<ui::Window>();
    // Fatal on failure, because the checks below dereference the copy.
    ASSERT_TRUE(in.ok()) << in.status() << " " << in.errorInfo();
    ASSERT_TRUE(copy);
    // Nothing left over means that each class read as many bytes as it had written.
    EXPECT_EQ(in.remaining(), 0u);

    EXPECT_EQ(copy->getBounds(), original->getBounds());
    EXPECT_EQ(copy->title, "Notes");
    EXPECT_EQ(copy->number, 3);
    EXPECT_EQ(copy->palette, ui::WindowColor::Cyan);
    EXPECT_EQ(copy->zoomRect, original->zoomRect);
    EXPECT_EQ(copy->helpCtx, 2700);
    EXPECT_EQ(copy->options, original->options);
    EXPECT_EQ(copy->flags, original->flags);
    ASSERT_EQ(copy->count(), original->count());
    ASSERT_NE(copy->frame, nullptr);
    // The frame is one of the window's subviews. Its position among them must survive too, not
    // just the pointer to it.
    EXPECT_EQ(copy->indexOf(copy->frame), original->indexOf(original->frame));

    // The peers resolve to the loaded scroll bars, not to the stored ones.
    auto* linked = dynamic_cast<Linked*>(copy->current);
    ASSERT_NE(linked, nullptr) << "the current view is restored";
    EXPECT_EQ(linked->note, "links");
    ASSERT_NE(linked->v, nullptr);
    ASSERT_NE(linked->h, nullptr);
    // The owner is the new window, so the reference leads into the loaded tree and does not dangle
    // once the original is gone.
    EXPECT_EQ(linked->v->owner, copy.get());
    EXPECT_EQ(linked->v->value, 7);
    EXPECT_EQ(linked->v->maxVal, 40);
    EXPECT_EQ(linked->v->pgStep, 17);
    EXPECT_EQ(linked->h->value, 2);
    EXPECT_TRUE(linked->v->vertical());
    EXPECT_FALSE(linked->h->vertical());

    // Storing the copy gives the same bytes: nothing was lost or made up.
    EXPECT_EQ(stored(*copy), bytes);
}

// A null pointer is a valid thing to store. Reading it gives null while the stream stays ok, so
// null alone does not mean failure; the status has to be asked. No registry is needed, as there is
// nothing to build.
TEST(Stream, NoObjectIsAZeroWord) {
    MemoryStream out;
    out.putObject(nullptr);
    EXPECT_EQ(out.bytes(), (std::vector<std::uint8_t>{0, 0}));
    MemoryStream in(out.bytes());
    EXPECT_EQ(in.getObject(), nullptr);
    EXPECT_TRUE(in.ok());
}

TEST(Stream, UnregisteredClassIsNotWritten) {
    struct Unnamed : ui::View {
        using ui::View::View;
        // Type 0 is the mark for "no object", so a class that reports it cannot be stored; the
        // stream takes an error instead of writing something that would read back as null.
        std::uint16_t streamType() const override { return 0; }
    };
    Unnamed v(Rect(0, 0, 1, 1));
    MemoryStream out;
    out.putObject(&v);
    EXPECT_EQ(out.status(), ui::stPutError);
}

TEST(Stream, HostileInputFailsCleanly) {
    ui::StreamRegistry reg = registry();
    const std::vector<std::uint8_t> good = stored(*sampleWindow());

    // Loads one byte sequence and returns the final status. On the way it checks that a null
    // result and a failed stream go together, which holds here because none of the inputs is a
    // stored null. Words have their low byte first, so an input that starts with 0x39, 0x30 has
    // type 0x3039 = 12345, which is not registered.
    auto load = [&](std::vector<std::uint8_t> bytes) {
        MemoryStream in(std::move(bytes));
        in.setRegistry(&reg);
        std::unique_ptr<ui::View> v = in.getObjectAs<ui::View>();
        EXPECT_EQ(v == nullptr, !in.ok());
        return in.status();
    };

    // Unknown type number.
    EXPECT_EQ(load({0x39, 0x30, 1, 2, 3}), ui::stGetError);

    // Cut short anywhere: never an object, never a crash.
    for (std::size_t n = 1; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_NE(load(std::vector<std::uint8_t>(good.begin(), good.begin() + n)), ui::stOk);
    }

    // A view header (type 1) with a size that no screen has.
    std::vector<std::uint8_t> huge = {1, 0, 0, 0, 0, 0, 0xFF, 0x7F, 1, 0};
    // Padded with zeros to a complete header, the 2-byte type word and 22 bytes of view data, so
    // that the load fails because of the value 0x7FFF = 32767 and not because bytes are missing.
    huge.resize(2 + 22, 0);
    EXPECT_EQ(load(huge), ui::stReadError);

    // A group (type 4) claiming 65535 subviews in a few bytes.
    std::vector<std::uint8_t> group(2 + 22, 0);
    group[0] = 4;
    // These two bytes are the subview count, 0xFFFF = 65535, and the input ends right after them.
    // The count has to be refused for what it claims.
    group.push_back(0xFF);
    group.push_back(0xFF);
    EXPECT_EQ(load(group), ui::stReadError);

    // Groups nested deeper than any layout: refused, not a stack overflow.
    std::vector<std::uint8_t> deep;
    // Each level takes 24 bytes of header and 2 of count, so 5000 levels are only 130,000 bytes.
    // Every count is honest, which leaves the depth itself as the thing the loader must limit,
    // since a group loads its subviews from within its own loading.
    for (int i = 0; i < 5000; ++i) {
        std::vector<std::uint8_t> header(2 + 22, 0);
        header[0] = 4;
        deep.insert(deep.end(), header.begin(), header.end());
        deep.push_back(1); // one subview, the next group
        deep.push_back(0);
    }
    EXPECT_EQ(load(deep), ui::stReadError);
}

TEST(Stream, LengthsAreCheckedAgainstCapacityAndWhatRemains) {
    {
        // The length byte promises 200 characters but three follow.
        MemoryStream in({200, 'a', 'b', 'c'});
        EXPECT_EQ(in.readString(), "");
        EXPECT_EQ(in.status(), ui::stReadError);
        // The error stays, and later reads give nothing.
        EXPECT_EQ(in.read16(), 0);
    }
    {
        // All five characters are present; it is the caller's limit of 4 that makes this an error.
        // The string is not cut to fit.
        MemoryStream in({5, 'a', 'b', 'c', 'd', 'e'});
        EXPECT_EQ(in.readString(4), "") << "longer than the field holds";
        EXPECT_FALSE(in.ok());
    }
    {
        // A short string is a field of fixed size: a length byte and room for 5 characters. The
        // two unused bytes are read as well, so the next field would start in the right place.
        MemoryStream in({3, 'a', 'b', 'c', 0, 0});
        EXPECT_EQ(in.readShortString(5), "abc");
        EXPECT_TRUE(in.ok());
        EXPECT_EQ(in.remaining(), 0u);
    }
    {
        // Here the length is checked against the field: 9 characters cannot stand in room for 5.
        MemoryStream in({9, 'a', 'b', 'c', 0, 0});
        EXPECT_EQ(in.readShortString(5), "");
        EXPECT_FALSE(in.ok());
    }
    {
        // A peer reference beyond the group's views.
        ui::StreamRegistry reg = registry();
        MemoryStream out;
        ui::Group g(Rect(0, 0, 10, 10));
        g.insert(std::make_unique<Linked>(Rect(0, 0, 1, 1)));
        out.putObject(&g);
        std::vector<std::uint8_t> bytes = out.bytes();
        // Linked's first peer word sits after: group type, view, count, Linked type, view.
        const std::size_t peer = 2 + 22 + 2 + 2 + 22;
        // The offset comes to 2 + 22 + 2 + 2 + 22 = 50, the low byte of the reference for h. The
        // group holds a single view, so 9 names none, and the whole object is refused instead of
        // being loaded with a bad pointer.
        bytes[peer] = 9;
        MemoryStream in(bytes);
        in.setRegistry(&reg);
        EXPECT_EQ(in.getObject(), nullptr);
        EXPECT_EQ(in.status(), ui::stReadError);
    }
}

class BufStreamTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a directory.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    std::string path(const char* name) const { return (dir / name).string(); }
    test_support::TempDir temp;
    // Initialised from temp, so it must stay declared after it: members are set up in the order of
    // their declaration.
    std::filesystem::path dir = temp.path;
};

TEST_F(BufStreamTest, WritesAndReadsBackAcrossBufferBoundaries) {
    const std::string name = path("DESK.DSK");
    {
        // 0x3C00 creates the file for writing, while 0x3D00 below opens one that must exist. With
        // a buffer of 16 bytes, the 100 words make 200 bytes, twelve buffers and a half, and the
        // string runs from byte 200 to 211, across the boundary at 208.
        ui::BufStream out(name.c_str(), 0x3C00, 16);
        ASSERT_TRUE(out.ok());
        for (std::uint16_t i = 0; i < 100; ++i)
            out.write16(i);
        out.writeString("end of file");
        out.close();
        // Asked after close, so that a failure to write what was still in the buffer would show
        // here.
        EXPECT_TRUE(out.ok());
    }
    ui::BufStream in(name.c_str(), 0x3D00, 16);
    ASSERT_TRUE(in.ok());
    // 200 bytes of words, a length byte and 11 characters: the count covers the whole file, not
    // just the part in the buffer.
    EXPECT_EQ(in.remaining(), 212u);
    for (std::uint16_t i = 0; i < 100; ++i)
        ASSERT_EQ(in.read16(), i);
    EXPECT_EQ(in.readString(), "end of file");
    EXPECT_TRUE(in.ok());
    in.read8();
    EXPECT_EQ(in.status(), ui::stReadError) << "reading past the end";
}

TEST_F(BufStreamTest, AWindowInACutFileIsRefused) {
    ui::StreamRegistry reg = registry();
    const std::string name = path("cut.dsk");
    std::size_t full = 0;
    {
        ui::BufStream out(name.c_str(), 0x3C00);
        out.putObject(sampleWindow().get());
        out.close();
        ASSERT_TRUE(out.ok());
        // The complete size is noted so that the file can be cut relative to it further down.
        full = out.size();
    }
    {
        ui::BufStream in(name.c_str(), 0x3D00);
        in.setRegistry(&reg);
        // Proves that the file is good before it is cut, so the failure below can only come from
        // the missing bytes. The block also closes this stream before the file is resized.
        EXPECT_NE(in.getObjectAs<ui::Window>(), nullptr) << "whole, it loads";
    }
    // Only the last three bytes go, so almost the whole window can still be read. It must be
    // refused all the same, without returning a partly built one.
    std::filesystem::resize_file(name, full - 3);
    ui::BufStream in(name.c_str(), 0x3D00);
    in.setRegistry(&reg);
    EXPECT_EQ(in.getObjectAs<ui::Window>(), nullptr);
    EXPECT_EQ(in.status(), ui::stReadError);
}

TEST_F(BufStreamTest, OpenFailureCarriesTheDosCode) {
    ui::BufStream in(path("missing").c_str(), 0x3D00);
    EXPECT_EQ(in.status(), ui::stInitError);
    EXPECT_EQ(in.errorInfo(), 2); // file not found
    // A stream that failed to open can still be read from; it gives zeros, as it does after any
    // other error.
    EXPECT_EQ(in.read16(), 0);
    ui::BufStream bad(path("x").c_str(), 0x4100);
    EXPECT_EQ(bad.status(), ui::stInitError);
}

} // namespace
