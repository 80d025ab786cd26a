#pragma once
// The editor's 273-byte settings block and the file that carries it. The block sits behind the
// executable image a DOS header declares; our settings file has no such header, so the block
// lives at offset 0 of it. Reading never trusts the bytes: text lengths are cut to the field and
// numbers the program could never have stored are replaced by the built-in values.

#include <cstddef>
#include <cstdint>
#include <string>

namespace shell {

constexpr std::size_t configBlockSize = 273;
constexpr std::size_t configTextCapacity = 79; // each text field: length byte + 79 characters

struct ConfigBlock {
    std::string spellCheckerPath = "SPELL.EXE"; // kept in the block, used by nothing
    std::string helpFileName;
    std::string desktopFileName; // empty: no desktop file
    std::uint16_t printerType = 270;
    std::int16_t defaultRightMargin = 76;
    std::int16_t printTopMargin = 5;
    std::int16_t printLeftMargin = 5;
    bool desktopEnabled = false;
};

// The 273 bytes of the block: marker, three 80-byte texts, five numbers, little-endian.
void encodeConfigBlock(const ConfigBlock& block, std::uint8_t (&bytes)[configBlockSize]);

// Whether bytes[0, 24) carry the block's marker text.
bool hasConfigMarker(const std::uint8_t* bytes, std::size_t size);

// Decodes the fields that lie within size bytes (a short block keeps the values of `block` for
// the fields beyond its end). The marker is not checked here.
void decodeConfigBlock(const std::uint8_t* bytes, std::size_t size, ConfigBlock& block);

// Image size from the first bytes of a program file: 0 unless they start with "MZ".
std::uint32_t imageSizeOf(const std::uint8_t* header, std::size_t size);

// The file is longer than the image its header declares (false when it cannot be opened).
bool hasAppendedData(const std::string& path);

enum class ReadResult {
    Read,          // the block was read into `block`
    CannotOpen,    // built-in values stay
    MarkerMissing, // nothing read; the caller writes a fresh block over the tail
};
ReadResult readConfigBlock(const std::string& path, ConfigBlock& block);

// Writes the block at the image size of an existing file (the bytes around it kept) and puts the
// file's modification time back. The file is replaced through the DOS layer's replaceFile, so a
// full disk leaves the old settings whole and a linked or shared settings file stays as it is.
// False when the file is missing, read-only or cannot be written.
bool writeConfigBlock(const std::string& path, const ConfigBlock& block);

// Where the settings live: $QUIBREN_CFG, else $XDG_CONFIG_HOME/quibren/QUIBREN.CFG, else
// $HOME/.config/quibren/QUIBREN.CFG. Empty when none of them can be formed.
std::string settingsFilePath();

// Makes sure the settings file exists (creating it and its directory, empty, when missing), so
// that a first start writes a block instead of failing. False when it cannot be created.
bool prepareSettingsFile(const std::string& path);

// The desktop file name a new block carries: QUIBREN.DSK beside the settings file, or empty when
// that path would not fit the 79-character field.
std::string defaultDesktopFileName(const std::string& settingsPath);

// Start-up: read the block when the file carries one, otherwise write the current values as a
// new block. False means the block could not be written (the caller reports and exits).
bool loadOrCreateConfig(const std::string& path, ConfigBlock& block);

} // namespace shell
