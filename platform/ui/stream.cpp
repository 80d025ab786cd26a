/*
 * Stores and loads typed values, strings and whole trees of objects over a byte stream, in memory
 * or in a buffered file. Every typed read and write goes through readBytes and writeBytes, which
 * call the concrete stream's doRead and doWrite and record a failure. The first error sticks:
 * later reads give zeros and later writes do nothing, so callers may check ok() once after several
 * calls. Objects are preceded by a type number that the registry maps to a builder. References
 * between views in a group are stored as numbers and resolved when the group has loaded.
 */
#include "platform/ui/stream.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/ui/group.h"
#include "platform/ui/view.h"

namespace ui {

namespace {

// Objects nest (a window in a window in a group ...); a file that nests deeper than any
// real layout is refused before it exhausts the stack.
constexpr int maxObjectDepth = 32;

} // namespace

void StreamRegistry::add(std::uint16_t type, Builder builder) {
    // putObject writes 0 for a null pointer, so no class may use it.
    assert(type != 0 && "type 0 stands for no object");
    assert(builders.find(type) == builders.end() && "stream type registered twice");
    builders[type] = std::move(builder);
}

const StreamRegistry::Builder* StreamRegistry::find(std::uint16_t type) const {
    auto it = builders.find(type);
    return it == builders.end() ? nullptr : &it->second;
}

void Stream::error(int status, int info) {
    // Later errors are usually consequences, so the first one is kept.
    if (statusCode != stOk)
        return;
    statusCode = status;
    errorDetail = info;
}

void Stream::readBytes(void* buffer, std::size_t count) {
    if (count == 0)
        return;
    std::size_t got = 0;
    if (ok())
        got = doRead(buffer, count);
    // The missing tail is zeroed so that callers get defined values. If 4 bytes are asked for and
    // 1 arrives, bytes 1 to 3 become 0.
    if (got < count) {
        std::memset(static_cast<std::uint8_t*>(buffer) + got, 0, count - got);
        error(stReadError, 0);
    }
}

void Stream::writeBytes(const void* buffer, std::size_t count) {
    if (count == 0 || !ok())
        return;
    if (doWrite(buffer, count) < count)
        error(stWriteError, 0);
}

std::uint8_t Stream::read8() {
    std::uint8_t b = 0;
    readBytes(&b, 1);
    return b;
}

std::uint16_t Stream::read16() {
    std::uint8_t b[2];
    readBytes(b, 2);
    // The low byte comes first on every host: bytes 34 12 (hex) read as 0x1234.
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint32_t Stream::read32() {
    std::uint8_t b[4];
    readBytes(b, 4);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

void Stream::write8(std::uint8_t v) {
    writeBytes(&v, 1);
}

void Stream::write16(std::uint16_t v) {
    std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    writeBytes(b, 2);
}

void Stream::write32(std::uint32_t v) {
    std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                         static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    writeBytes(b, 4);
}

std::string Stream::readString(std::size_t capacity) {
    std::size_t len = read8();
    if (!ok())
        return {};
    // Checked before allocating, against both the caller's limit and what the stream still holds.
    if (len > capacity || len > remaining()) {
        error(stReadError, 5);
        return {};
    }
    std::string s(len, '\0');
    readBytes(s.data(), len);
    return ok() ? s : std::string();
}

void Stream::writeString(std::string_view text) {
    // One byte holds the length, so longer text is cut at 255.
    std::size_t len = std::min<std::size_t>(text.size(), 255);
    write8(static_cast<std::uint8_t>(len));
    writeBytes(text.data(), len);
}

std::string Stream::readShortString(std::size_t capacity) {
    // The field has a fixed size and is read whole whatever its length byte says, so the next
    // field starts at the right place. With capacity 8, "ABC" takes 9 bytes: the length 3, the
    // three letters and five zeros.
    std::size_t len = read8();
    std::string s(capacity, '\0');
    readBytes(s.data(), capacity);
    if (!ok())
        return {};
    if (len > capacity) {
        error(stReadError, 5);
        return {};
    }
    s.resize(len);
    return s;
}

void Stream::writeShortString(std::string_view text, std::size_t capacity) {
    std::size_t len = std::min({text.size(), capacity, std::size_t(255)});
    write8(static_cast<std::uint8_t>(len));
    std::string field(capacity, '\0');
    std::memcpy(field.data(), text.data(), len);
    writeBytes(field.data(), capacity);
}

void Stream::putObject(const Streamable* object) {
    if (!object) {
        write16(0);
        return;
    }
    std::uint16_t type = object->streamType();
    // The type is refused before anything is written, as getObject could not rebuild an object
    // without a builder. With no registry set, any type but 0 is accepted.
    if (type == 0 || (registry && !registry->find(type))) {
        error(stPutError, type);
        return;
    }
    write16(type);
    object->store(*this);
}

std::unique_ptr<Streamable> Stream::getObject() {
    std::uint16_t type = read16();
    // Null stands for both a stored null and a failure; ok() tells them apart.
    if (!ok() || type == 0)
        return nullptr;
    const StreamRegistry::Builder* build = registry ? registry->find(type) : nullptr;
    if (!build) {
        error(stGetError, type);
        return nullptr;
    }
    if (depth >= maxObjectDepth) {
        error(stReadError, 6);
        return nullptr;
    }
    // A builder may call getObject for the objects inside its own, so depth counts the builders
    // now running.
    ++depth;
    std::unique_ptr<Streamable> object = (*build)(*this);
    --depth;
    // An object whose builder ran into an error is destroyed here instead of being handed out half
    // loaded.
    if (!ok())
        return nullptr;
    return object;
}

void Stream::putPeerRef(const View* view) {
    std::uint16_t index = 0;
    if (view && !storing.empty()) {
        const Group* g = storing.back();
        int i = g->indexOf(view);
        // Peers are numbered from 1, starting at the group's last index. In a group of three,
        // index 2 is stored as 1 and index 0 as 3. No view, or one outside the group, is stored as
        // 0.
        if (i >= 0)
            index = static_cast<std::uint16_t>(g->count() - i);
    }
    write16(index);
}

void Stream::addFixup(std::uint16_t index, std::function<void(View*)> apply) {
    if (loading.empty()) {
        error(stReadError, 7); // a reference to peers outside any group
        return;
    }
    // The peer may not be loaded yet, so the number waits with its callback until endGroupLoad.
    // Numbers start at 1, so a caller must deal with 0 (no peer) itself.
    loading.back().fixups.emplace_back(index, std::move(apply));
}

void Stream::putSubViewRef(const Group& group, const View* view) {
    int i = view ? group.indexOf(view) : -1;
    write16(i >= 0 ? static_cast<std::uint16_t>(group.count() - i) : 0);
}

View* Stream::getSubViewRef(Group& group) {
    std::uint16_t index = read16();
    if (!ok() || index == 0)
        return nullptr;
    if (index > group.count()) {
        error(stReadError, 8);
        return nullptr;
    }
    // Reverses the numbering of putSubViewRef. It looks in the group directly, so the subviews
    // must already be in place.
    return group.at(group.count() - index);
}

void Stream::beginGroupStore(const Group& group) {
    // Groups nest, so this is a stack: putPeerRef refers to the innermost group. Each begin needs
    // its matching end.
    storing.push_back(&group);
}

void Stream::endGroupStore() {
    if (!storing.empty())
        storing.pop_back();
}

void Stream::beginGroupLoad() {
    loading.emplace_back();
}

void Stream::loadedSubView(View* view) {
    // The order of these calls defines the peer numbers: the first view reported is number 1,
    // which putPeerRef gives to the group's last index.
    if (!loading.empty())
        loading.back().loaded.push_back(view);
}

void Stream::endGroupLoad() {
    if (loading.empty())
        return;
    // The frame is removed even when the stream has failed, so the enclosing group finds its own
    // frame on top again. References are then left unresolved.
    LoadFrame frame = std::move(loading.back());
    loading.pop_back();
    if (!ok())
        return;
    for (auto& [index, apply] : frame.fixups) {
        if (index > frame.loaded.size()) {
            error(stReadError, 8);
            return;
        }
        apply(frame.loaded[index - 1]);
    }
}

// MemoryStream.

std::size_t MemoryStream::doRead(void* buffer, std::size_t count) {
    // A short count at the end of the data is how readBytes learns of the failure.
    std::size_t n = std::min(count, remaining());
    if (n == 0)
        return 0; // an empty stream has no data pointer to copy from
    std::memcpy(buffer, data.data() + position, n);
    position += n;
    return n;
}

std::size_t MemoryStream::doWrite(const void* buffer, std::size_t count) {
    // Writing inside the data overwrites it; only a write past the end enlarges it.
    if (position + count > data.size())
        data.resize(position + count);
    if (count == 0)
        return 0;
    std::memcpy(data.data() + position, buffer, count);
    position += count;
    return count;
}

// BufStream.

BufStream::BufStream(const char* path, std::uint16_t mode, std::size_t bufferSize)
    : buffer(std::max<std::size_t>(bufferSize, 16)) {
    std::uint16_t code = 0;
    // The high byte of mode picks the operation, the low byte the access for an open: 0x3D02 opens
    // an existing file with access 2.
    if ((mode >> 8) == 0x3C) {
        code = dos::createFile(path, dos::permPublic, handle);
    } else if ((mode >> 8) == 0x3D) {
        code = dos::openFile(path, static_cast<std::uint8_t>(mode & 0xFF), handle);
    } else {
        error(stInitError, 1); // 1: invalid function
        return;
    }
    if (code != 0) {
        error(stInitError, code);
        return;
    }
    // Set before the size is asked for, so that the handle is still closed if that call fails.
    open = true;
    std::uint32_t n = 0;
    if (std::uint16_t c = dos::fileSize(handle, n); c != 0)
        error(stInitError, c);
    fileSize = n;
}

BufStream::~BufStream() {
    close();
}

void BufStream::flush() {
    // While writing, bufferPos counts the bytes waiting to go out; while reading, it is the next
    // byte to deliver, up to bufferLen.
    if (!open || !writing)
        return;
    writing = false;
    if (bufferPos == 0)
        return; // a write of nothing would cut the file at the position
    std::size_t written = 0;
    std::uint16_t code = dos::writeFile(handle, buffer.data(), bufferPos, written);
    if (code != 0 || written < bufferPos)
        error(stWriteError, code);
    bufferPos = 0;
}

void BufStream::close() {
    if (!open)
        return;
    // Buffered bytes must go out while the handle is still valid. A second close does nothing, so
    // the destructor may follow an explicit one.
    flush();
    if (std::uint16_t code = dos::closeFile(handle); code != 0)
        error(stWriteError, code);
    open = false;
}

std::size_t BufStream::size() const {
    // fileSize dates from opening; once writing has passed it, the position gives the size.
    return std::max(fileSize, filePos);
}

std::size_t BufStream::remaining() const {
    return filePos < fileSize ? fileSize - filePos : 0;
}

std::size_t BufStream::doRead(void* out, std::size_t count) {
    if (!open)
        return 0;
    // Waiting writes go out first. Both buffer positions are then 0, which makes the loop below
    // fetch fresh data from where the writing ended.
    if (writing)
        flush();
    auto* dest = static_cast<std::uint8_t*>(out);
    std::size_t done = 0;
    while (done < count) {
        if (bufferPos == bufferLen) {
            std::size_t got = 0;
            if (std::uint16_t code = dos::readFile(handle, buffer.data(), buffer.size(), got);
                code != 0) {
                error(stReadError, code);
                break;
            }
            bufferPos = 0;
            bufferLen = got;
            // Nothing more to read is not an error here; the short count makes readBytes report
            // it.
            if (got == 0)
                break;
        }
        std::size_t n = std::min(count - done, bufferLen - bufferPos);
        std::memcpy(dest + done, buffer.data() + bufferPos, n);
        bufferPos += n;
        done += n;
    }
    // filePos follows what the caller has consumed, not the file handle, which may be a buffer
    // ahead.
    filePos += done;
    return done;
}

std::size_t BufStream::doWrite(const void* in, std::size_t count) {
    if (!open)
        return 0;
    if (!writing && bufferLen > 0) {
        // Reading ran ahead into the buffer; step back to where the caller is.
        std::uint32_t pos = 0;
        // The buffered bytes are dropped. If 16 bytes were fetched and the caller took 4, the
        // handle stands at 16 and is moved back to 4.
        bufferPos = bufferLen = 0;
        // Writing anywhere else would overwrite bytes the caller has not reached.
        if (std::uint16_t code = dos::seekFile(handle, static_cast<std::int64_t>(filePos),
                                               dos::SeekFrom::Start, pos);
            code != 0) {
            error(stWriteError, code);
            return 0;
        }
    }
    writing = true;
    const auto* src = static_cast<const std::uint8_t*>(in);
    std::size_t done = 0;
    while (done < count && ok()) {
        // The constructor makes the buffer at least 16 bytes and a full one is flushed at once, so
        // each pass copies something.
        std::size_t n = std::min(count - done, buffer.size() - bufferPos);
        std::memcpy(buffer.data() + bufferPos, src + done, n);
        bufferPos += n;
        done += n;
        if (bufferPos == buffer.size()) {
            flush();
            // flush turned writing off; it must be on again for the bytes that follow.
            writing = true;
        }
    }
    // These bytes may still be only in the buffer, so a disk error can show up as late as a later
    // flush or close.
    filePos += done;
    return done;
}

} // namespace ui
