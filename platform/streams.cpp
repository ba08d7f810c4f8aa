/*
 * Keeps a growable byte buffer and one position that reads and writes share and advance. Its
 * vector does not clear the bytes it grows by, so growth goes through GrowTo, which zeroes any
 * gap, and Reserve, which moves the content. The field readers at the end build on Read, where
 * missing bytes count as 0, or on ReadBuffer, which raises.
 */
#include "platform/streams.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/utf8.h"

TMemoryStream::TMemoryStream(const std::vector<std::uint8_t>& bytes) {
  data_.resize(bytes.size());
  if (!bytes.empty()) std::memcpy(data_.data(), bytes.data(), bytes.size());
}

void TMemoryStream::SetSize(std::int64_t size) {
  if (size < 0) size = 0;
  if (size > Size())
    GrowTo(size, size);
  else
    data_.resize(static_cast<std::size_t>(size));
}

// Bytes from `from` to `end` stay undefined, so the caller must write them at once. With 4 bytes
// held and 2 written at position 10, bytes 4 to 9 become 0 and the caller fills 10 and 11.
void TMemoryStream::GrowTo(std::int64_t end, std::int64_t from) {
  const std::size_t old = data_.size();
  // Doubling keeps a stream that grows write by write at amortised cost.
  if (static_cast<std::size_t>(end) > data_.capacity())
    Reserve(std::max<std::int64_t>(end, static_cast<std::int64_t>(data_.capacity()) * 2));
  data_.resize(static_cast<std::size_t>(end));
  if (static_cast<std::size_t>(from) > old) std::memset(data_.data() + old, 0, static_cast<std::size_t>(from) - old);
}

// Does no range check; Read has already limited `n` to what is left.
void TMemoryStream::CopyOut(void* buf, std::int64_t n) {
  std::memcpy(buf, data_.data() + pos_, static_cast<std::size_t>(n));
  pos_ += n;
}

std::int64_t TMemoryStream::Write(const void* buf, std::int64_t count) {
  if (pos_ < 0 || count <= 0) return 0;
  const std::int64_t end = pos_ + count;
  if (end > Size()) GrowTo(end, pos_);
  std::memcpy(data_.data() + pos_, buf, static_cast<std::size_t>(count));
  pos_ = end;
  return count;
}

void TMemoryStream::WriteFill(std::uint8_t value, std::int64_t count) {
  if (pos_ < 0 || count <= 0) return;
  const std::int64_t end = pos_ + count;
  if (end > Size()) GrowTo(end, pos_);
  std::memset(data_.data() + pos_, value, static_cast<std::size_t>(count));
  pos_ = end;
}

void TMemoryStream::Reserve(std::int64_t bytes) {
  if (bytes <= 0 || static_cast<std::uint64_t>(bytes) <= data_.capacity()) return;
  // Moved with one memcpy, not by the vector's byte-by-byte reallocation.
  TByteVector next;
  next.reserve(static_cast<std::size_t>(bytes));
  // Stays within the room just reserved; the new bytes are undefined until the memcpy fills them.
  // Pointers taken from Memory() before the swap no longer belong to this stream.
  next.resize(data_.size());
  if (!data_.empty()) std::memcpy(next.data(), data_.data(), data_.size());
  data_.swap(next);
}

void TMemoryStream::LoadFromFile(const std::string& path) {
  const std::filesystem::path file = PathFromUtf8(path);
  // A folder opens as a stream on some systems but is no file.
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw EFOpenError(path);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EFOpenError(path);
  // Read into a separate buffer, so a failed load leaves the old content and position unchanged.
  TByteVector bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) throw EFOpenError(path);
  in.seekg(0, std::ios::beg);
  bytes.resize(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) throw EFOpenError(path);
  data_ = std::move(bytes);
  pos_ = 0;
}

void TMemoryStream::LoadFromStream(const TMemoryStream& other) {
  if (&other != this) {
    // Emptied first so that Reserve does not move bytes about to be overwritten.
    data_.clear();
    Reserve(other.Size());
    data_.resize(other.data_.size());
    if (!other.data_.empty()) std::memcpy(data_.data(), other.data_.data(), other.data_.size());
  }
  pos_ = 0;
}

namespace {
// Bytes missing at the end stay 0.
template <class T>
T ShortLE(TMemoryStream& s) {
  // The zeros stand in for missing bytes: a 16-bit read with only 34 left gives 0x0034.
  std::uint8_t b[sizeof(T)] = {};
  s.Read(b, sizeof(T));
  return LoadLE<T>(b);
}
template <class T>
T RaisingLE(TMemoryStream& s) {
  std::uint8_t b[sizeof(T)] = {};
  // When it raises, the bytes that were there have been consumed and the position is at the end.
  s.ReadBuffer(b, sizeof(T));
  return LoadLE<T>(b);
}
}  // namespace

std::uint8_t ReadU8(TMemoryStream& s) { return ShortLE<std::uint8_t>(s); }
std::uint16_t ReadU16(TMemoryStream& s) { return ShortLE<std::uint16_t>(s); }
std::uint32_t ReadU32(TMemoryStream& s) { return ShortLE<std::uint32_t>(s); }
std::uint8_t ReadU8At(TMemoryStream& s, std::int64_t offset) {
  // The old position is not restored afterwards.
  s.SetPosition(offset);
  return ReadU8(s);
}
std::uint16_t ReadU16At(TMemoryStream& s, std::int64_t offset) {
  s.SetPosition(offset);
  return ReadU16(s);
}
std::int32_t ReadS32At(TMemoryStream& s, std::int64_t offset) {
  s.SetPosition(offset);
  return ReadS32(s);
}
std::uint8_t ReadBufferU8(TMemoryStream& s) { return RaisingLE<std::uint8_t>(s); }
std::uint16_t ReadBufferU16(TMemoryStream& s) { return RaisingLE<std::uint16_t>(s); }
std::uint32_t ReadBufferU32(TMemoryStream& s) { return RaisingLE<std::uint32_t>(s); }
