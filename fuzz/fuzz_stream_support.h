#pragma once
// Loading objects from a hostile stream the way a program does: each object read is stored
// again and read back (what loaded must store and load the same), and each view is put on the
// desktop of a headless application, drawn and given keys, since damage that loads quietly can
// still break drawing or editing.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "platform/screen/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/event.h"
#include "platform/ui/stream.h"
#include "platform/ui/view.h"

namespace fuzz {

class StreamHarness {
public:
    explicit StreamHarness(void (*registerTypes)(ui::StreamRegistry&))
        : device(80, 25)
        , app(device) {
        app.initViews();
        registerTypes(registry);
    }

    ui::Application& application() { return app; }
    const ui::StreamRegistry& types() const { return registry; }

    // Reads up to `limit` objects from the bytes.
    void loadAll(const std::uint8_t* data, std::size_t size, int limit) {
        ui::MemoryStream in(std::vector<std::uint8_t>(data, data + size));
        in.setRegistry(&registry);
        for (int i = 0; i < limit && in.ok() && in.remaining() > 0; ++i) {
            std::unique_ptr<ui::Streamable> object = in.getObject();
            if (!object)
                continue;
            roundTrip(*object);
            if (auto* view = dynamic_cast<ui::View*>(object.get())) {
                object.release();
                show(std::unique_ptr<ui::View>(view));
            }
        }
    }

    // What loaded stores, and the stored form loads back with nothing left over. A view may
    // settle derived fields (its cursor, say) on the first load, so only from then on must the
    // stored form stay the same.
    void roundTrip(const ui::Streamable& object) {
        std::vector<std::uint8_t> first = store(object);
        if (first.empty())
            return; // a class that cannot be stored says so
        std::unique_ptr<ui::Streamable> copy = load(first);
        std::vector<std::uint8_t> second = store(*copy);
        if (second.empty())
            fail("an object loaded from its own store cannot be stored");
        std::unique_ptr<ui::Streamable> copy2 = load(second);
        std::vector<std::uint8_t> third = store(*copy2);
        if (third != second) {
            dump("stored after one load", second);
            dump("stored after two loads", third);
            fail("an object's stored form keeps changing from load to load");
        }
    }

    std::vector<std::uint8_t> store(const ui::Streamable& object) {
        ui::MemoryStream out;
        out.setRegistry(&registry);
        out.putObject(&object);
        return out.ok() ? out.bytes() : std::vector<std::uint8_t>();
    }

    std::unique_ptr<ui::Streamable> load(const std::vector<std::uint8_t>& bytes) {
        ui::MemoryStream in(bytes);
        in.setRegistry(&registry);
        std::unique_ptr<ui::Streamable> object = in.getObject();
        if (!object || !in.ok()) {
            dump("stored form", bytes);
            fail("a stored object does not load again");
        }
        if (in.remaining() != 0)
            fail("loading a stored object leaves bytes unread");
        return object;
    }

    // On the desktop, drawn, its data record taken and given back, and a few keys that move,
    // type and delete (none that would close or end a modal view).
    void show(std::unique_ptr<ui::View> view) {
        ui::View* v = app.desktop->insert(std::move(view));
        v->drawView();
        app.flushScreen();
        std::size_t size = v->dataSize();
        if (size <= 0x10000) {
            std::vector<std::uint8_t> record(size + 1, 0), again(size + 1, 0);
            v->getData(record.data());
            v->setData(record.data());
            v->getData(again.data());
            if (record != again)
                fail("a view's data record changes when given back");
        }
        const std::uint16_t keys[] = {0x0F09, 0x4D00, 0x4B00, 0x4F00, 0x4700, 0x5000,
                                      0x4800, 0x5100, 0x4900, 0x1E61, 0x0E08, 0x5300};
        for (std::uint16_t key : keys) {
            ui::Event e = ui::Event::key(key);
            v->handleEvent(e);
            app.flushScreen();
        }
        app.desktop->destroy(v);
        app.flushScreen();
    }

private:
    static void dump(const char* what, const std::vector<std::uint8_t>& bytes) {
        std::fprintf(stderr, "%s (%zu bytes):", what, bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            std::fprintf(stderr, "%s%02x", i % 32 == 0 ? "\n  " : " ", bytes[i]);
        std::fprintf(stderr, "\n");
    }

    screen::HeadlessDevice device;
    ui::Application app;
    ui::StreamRegistry registry;
};

} // namespace fuzz
