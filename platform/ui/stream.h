#pragma once
// Object streams. A stream reads and writes little-endian numbers, texts with a length byte
// and registered objects (their 16-bit type number, then their own fields; 0 stands for no
// object). The first failure sets the status, and every later read or write then does
// nothing: reads give zeros and empty texts. Nothing read is trusted: a length or count is
// checked against what the field can hold and against the bytes that remain.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/streamable.h"

namespace ui {

class Group;
class View;

// Stream status codes.
constexpr int stOk = 0;
constexpr int stError = -1;     // the file could not be opened, read or written
constexpr int stInitError = -2; // the stream could not be set up
constexpr int stReadError = -3; // read past the end, or a field out of its bounds
constexpr int stWriteError = -4;
constexpr int stGetError = -5; // an object of a type that is not registered
constexpr int stPutError = -6; // an object of a class that cannot be stored

class StreamRegistry {
public:
    using Builder = std::function<std::unique_ptr<Streamable>(Stream&)>;

    // Registers a builder for a type number; registering a number twice is a bug.
    void add(std::uint16_t type, Builder builder);
    // T must have a constructor T(Stream&) that loads what T::store wrote.
    template <class T> void add(std::uint16_t type) {
        add(type, [](Stream& s) { return std::unique_ptr<Streamable>(new T(s)); });
    }
    const Builder* find(std::uint16_t type) const;

private:
    std::map<std::uint16_t, Builder> builders;
};

// The framework's own type numbers. Controls use 30-69; applications 70 and above.
constexpr std::uint16_t streamView = 1;
constexpr std::uint16_t streamFrame = 2;
constexpr std::uint16_t streamScrollBar = 3;
constexpr std::uint16_t streamGroup = 4;
constexpr std::uint16_t streamWindow = 5;
constexpr std::uint16_t streamBackground = 6;
// Registers the framework core's view classes.
void registerCoreTypes(StreamRegistry& registry);

class Stream {
public:
    virtual ~Stream() = default;

    int status() const { return statusCode; }
    int errorInfo() const { return errorDetail; }
    bool ok() const { return statusCode == stOk; }
    // Records a failure; the first one stays.
    void error(int status, int info = 0);
    void reset() {
        statusCode = stOk;
        errorDetail = 0;
    }

    void setRegistry(const StreamRegistry* r) { registry = r; }

    // Raw bytes. A short read fills the rest with zeros and sets stReadError.
    void readBytes(void* buffer, std::size_t count);
    void writeBytes(const void* buffer, std::size_t count);
    // Bytes left to read; a reader checks a length against this before believing it.
    virtual std::size_t remaining() const = 0;

    std::uint8_t read8();
    std::uint16_t read16();
    std::uint32_t read32();
    std::int16_t readInt16() { return static_cast<std::int16_t>(read16()); }
    void write8(std::uint8_t v);
    void write16(std::uint16_t v);
    void write32(std::uint32_t v);
    void writeInt16(std::int16_t v) { write16(static_cast<std::uint16_t>(v)); }

    // A length byte and that many characters. A length above capacity is an error.
    std::string readString(std::size_t capacity = 255);
    void writeString(std::string_view text); // cut at 255 characters
    // A length byte and exactly capacity bytes, the tail unused (fixed-size records).
    std::string readShortString(std::size_t capacity);
    void writeShortString(std::string_view text, std::size_t capacity);

    // Objects. putObject(nullptr) writes the 0 of no object.
    void putObject(const Streamable* object);
    // nullptr for no object and on any failure (status tells which).
    std::unique_ptr<Streamable> getObject();
    // As getObject, and the object must be a T (else stGetError).
    template <class T> std::unique_ptr<T> getObjectAs() {
        std::unique_ptr<Streamable> o = getObject();
        if (!o)
            return nullptr;
        if (T* t = dynamic_cast<T*>(o.get())) {
            o.release();
            return std::unique_ptr<T>(t);
        }
        error(stGetError, 0);
        return nullptr;
    }

    // A reference to a view of the group being stored (a peer of the view storing itself);
    // nullptr writes none. Loading fills slot once the whole group is read.
    void putPeerRef(const View* view);
    template <class T> void getPeerRef(T*& slot) {
        slot = nullptr;
        std::uint16_t index = read16();
        if (index != 0)
            addFixup(index, [&slot](View* v) { slot = dynamic_cast<T*>(v); });
    }
    // A reference to a subview of group, which is already loaded.
    void putSubViewRef(const Group& group, const View* view);
    View* getSubViewRef(Group& group);

    // Group store and load bracket their subviews with these so that references resolve.
    void beginGroupStore(const Group& group);
    void endGroupStore();
    void beginGroupLoad();
    void loadedSubView(View* view);
    // Resolves the peer references of the group just loaded (none after a failure).
    void endGroupLoad();

protected:
    // Moves up to count bytes; returns how many moved.
    virtual std::size_t doRead(void* buffer, std::size_t count) = 0;
    virtual std::size_t doWrite(const void* buffer, std::size_t count) = 0;

private:
    void addFixup(std::uint16_t index, std::function<void(View*)> apply);

    struct LoadFrame {
        std::vector<View*> loaded; // in the order stored
        std::vector<std::pair<std::uint16_t, std::function<void(View*)>>> fixups;
    };
    int statusCode = stOk;
    int errorDetail = 0;
    const StreamRegistry* registry = nullptr;
    std::vector<const Group*> storing;
    std::vector<LoadFrame> loading;
    int depth = 0; // nesting of getObject, bounded against hostile files
};

// A stream over bytes in memory: for tests, and for callers that build a record first.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes)
        : data(std::move(bytes)) {}

    const std::vector<std::uint8_t>& bytes() const { return data; }
    void seek(std::size_t pos) { position = pos <= data.size() ? pos : data.size(); }
    std::size_t tell() const { return position; }
    std::size_t remaining() const override { return data.size() - position; }

protected:
    std::size_t doRead(void* buffer, std::size_t count) override;
    std::size_t doWrite(const void* buffer, std::size_t count) override;

private:
    std::vector<std::uint8_t> data;
    std::size_t position = 0;
};

// A buffered stream on a file. The mode is a DOS open word: 0x3C00 creates (truncating an
// existing file); 0x3Dxx opens an existing file with the open-mode byte xx. A failure to open
// leaves the status stInitError with the DOS code as its error info; a failed read or write
// gives stReadError or stWriteError, likewise with the DOS code (0 for a short read).
class BufStream : public Stream {
public:
    BufStream(const char* path, std::uint16_t mode, std::size_t bufferSize = 1024);
    ~BufStream() override;

    // Writes what is buffered; errors go to the status.
    void flush();
    void close();
    std::size_t remaining() const override;
    std::size_t size() const;

protected:
    std::size_t doRead(void* buffer, std::size_t count) override;
    std::size_t doWrite(const void* buffer, std::size_t count) override;

private:
    std::uint16_t handle = 0;
    bool open = false;
    std::vector<std::uint8_t> buffer;
    std::size_t bufferPos = 0; // next byte in buffer
    std::size_t bufferLen = 0; // bytes of buffer holding read data
    bool writing = false;      // buffer holds bytes not yet written
    std::size_t fileSize = 0;  // at opening, for remaining()
    std::size_t filePos = 0;   // of the next byte read or written, as the caller sees it
};

} // namespace ui
