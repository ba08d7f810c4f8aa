#pragma once
// In-memory byte stream with the two reads the game-file code relies on:
// Read delivers what is there and never raises; ReadBuffer raises EReadError.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

class EStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EReadError : public EStreamError {
 public:
  EReadError() : EStreamError("Stream read error") {}
};

class EWriteError : public EStreamError {
 public:
  EWriteError() : EStreamError("Stream write error") {}
};

class EFOpenError : public EStreamError {
 public:
  explicit EFOpenError(const std::string& path) : EStreamError("Cannot open file " + path) {}
};

// An allocator whose value-initialisation leaves the bytes as they are: the decoders
// write every byte they grow a stream by, so the zero fill of a growing vector would be
// a second pass over all of their output. The stream zero-fills itself where it must.
template <class T>
struct TNoFillAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TNoFillAllocator<U>;
  };
  TNoFillAllocator() = default;
  template <class U>
  TNoFillAllocator(const TNoFillAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
// Growing it by resize leaves the new bytes undefined until written. The vector's own
// reallocation moves such bytes one at a time (only std::allocator gets memmove), so the
// stream reserves room itself before every growth: see TMemoryStream::Reserve.
using TByteVector = std::vector<std::uint8_t, TNoFillAllocator<std::uint8_t>>;

class TMemoryStream final {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(const std::vector<std::uint8_t>& bytes);
  // Copies take one memcpy (see TByteVector).
  TMemoryStream(const TMemoryStream& other) { *this = other; }
  TMemoryStream& operator=(const TMemoryStream& other) {
    LoadFromStream(other);
    pos_ = other.pos_;
    return *this;
  }
  TMemoryStream(TMemoryStream&&) noexcept = default;
  TMemoryStream& operator=(TMemoryStream&&) noexcept = default;

  std::int64_t Position() const { return pos_; }
  void SetPosition(std::int64_t pos) { pos_ = pos; }
  std::int64_t Size() const { return static_cast<std::int64_t>(data_.size()); }
  // Growing fills with zeros; the position is kept (it may end up past the end).
  void SetSize(std::int64_t size);

  // Short read: copies what lies between the position and the end (none when the
  // position is outside the data) and advances by that much. Bytes of buf that get
  // nothing keep their content.
  std::int64_t Read(void* buf, std::int64_t count) {
    if (pos_ < 0 || count <= 0 || pos_ >= Size()) return 0;
    std::int64_t n = Size() - pos_;
    if (n > count) n = count;
    CopyOut(buf, n);
    return n;
  }
  // Raising read: EReadError when fewer than count bytes are available.
  void ReadBuffer(void* buf, std::int64_t count) {
    if (count != 0 && Read(buf, count) != count) throw EReadError();
  }
  // Writes at the position and grows the stream; a negative position writes nothing.
  std::int64_t Write(const void* buf, std::int64_t count);
  void WriteBuffer(const void* buf, std::int64_t count) {
    if (count != 0 && Write(buf, count) != count) throw EWriteError();
  }
  // Appends count copies of one byte at the position (repeat runs).
  void WriteFill(std::uint8_t value, std::int64_t count);

  void Clear() {
    data_.clear();
    pos_ = 0;
  }
  // Room for at least that many bytes without reallocation, exactly that much when it
  // grows; the size is unchanged. Whoever grows Vector() by more than its capacity
  // reserves first.
  void Reserve(std::int64_t bytes);
  // Loads the whole file; EFOpenError "Cannot open file <path>" when it cannot be read.
  void LoadFromFile(const std::string& path);
  // Replaces the content by the whole of the other stream; the position becomes 0.
  void LoadFromStream(const TMemoryStream& other);

  std::span<const std::uint8_t> Bytes() const { return data_; }
  std::uint8_t* Memory() { return data_.data(); }
  const std::uint8_t* Memory() const { return data_.data(); }
  // The bytes themselves; growing them by resize leaves the new bytes undefined.
  TByteVector& Vector() { return data_; }

 private:
  void CopyOut(void* buf, std::int64_t n);

  // Grows to `end` bytes; those between the old end and `from` become 0.
  void GrowTo(std::int64_t end, std::int64_t from);

  TByteVector data_;
  std::int64_t pos_ = 0;
};

// Little-endian fields read with the short read: bytes missing at the end of the
// data count as 0, so a field past the end reads as a defined value.
std::uint8_t ReadU8(TMemoryStream& s);
std::uint16_t ReadU16(TMemoryStream& s);
std::uint32_t ReadU32(TMemoryStream& s);
inline std::int32_t ReadS32(TMemoryStream& s) { return static_cast<std::int32_t>(ReadU32(s)); }
// The same from an offset, the position ending after the field as above: an offset
// outside the data (negative or past the end) reads as zeros.
std::uint8_t ReadU8At(TMemoryStream& s, std::int64_t offset);
std::uint16_t ReadU16At(TMemoryStream& s, std::int64_t offset);
std::int32_t ReadS32At(TMemoryStream& s, std::int64_t offset);
// The same with the raising read.
std::uint8_t ReadBufferU8(TMemoryStream& s);
std::uint16_t ReadBufferU16(TMemoryStream& s);
std::uint32_t ReadBufferU32(TMemoryStream& s);

// Little-endian values of a byte buffer, of any unsigned width: the one place that says
// in which order the game's multi-byte values stand.
template <std::unsigned_integral T>
constexpr T LoadLE(const std::uint8_t* p) {
  T v = 0;
  for (std::size_t i = sizeof(T); i-- > 0;) v = static_cast<T>((std::uintmax_t{v} << 8) | p[i]);
  return v;
}
template <std::unsigned_integral T>
constexpr void StoreLE(std::uint8_t* p, T v) {
  for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<std::uint8_t>(std::uintmax_t{v} >> (8 * i));
}
