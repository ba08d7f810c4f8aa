// Writes the seed corpora of the fuzz targets: make_seeds <game files folder> <out folder>.
// Every target gets small inputs built here, of every encoding, object type and image
// kind, and the real game files of its kind where the folder has them (also in the forms
// that no file has: a first-game scenario re-trailered as a saved game, object files
// decoded as slot 2 of the chunk streams holds them).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "decoding/objfiles.h"
#include "decoding/rle.h"
#include "platform/streams.h"
#include "tests/encoders.h"
#include "platform/sysutils.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

fs::path outRoot;

// main must set outRoot before the first call, since the target's folder is made below it. A file
// of the same name is truncated, so a second run replaces the seeds it writes. A folder that
// cannot be created throws and ends the run.
void Put(const std::string& target, const std::string& name, const Bytes& bytes) {
  const fs::path dir = outRoot / target;
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void PutAll(std::initializer_list<const char*> targets, const std::string& name, const Bytes& bytes) {
  for (const char* t : targets) Put(t, name, bytes);
}

// In a braced argument such as {16}, the list gives the byte values, here one byte of 16. Bytes(7,
// 1) with parentheses is a count and a fill value, seven bytes of 1. Mixing up the two forms
// changes the layout of a seed without a compile error.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Repeat runs where bytes repeat, literal runs elsewhere: the form the game writes.
Bytes RunLength(const Bytes& plain) {
  Bytes out;
  std::size_t i = 0;
  Bytes pending;
  // Literal bytes wait in pending, so they must be written before any repeat run that follows
  // them, or the decoded bytes would change order.
  auto flush = [&] {
    Bytes lit = EncodeLiteral(pending);
    out.insert(out.end(), lit.begin(), lit.end());
    pending.clear();
  };
  while (i < plain.size()) {
    std::size_t n = 1;
    while (i + n < plain.size() && plain[i + n] == plain[i] && n < 129) ++n;
    // A repeat run takes two bytes, so only three or more equal bytes gain from one; shorter
    // repeats join the literals. The control byte is 1 - n: n = 3 gives -2 (0xFE), and the longest
    // run, n = 129, gives -128 (0x80). 200 equal bytes become runs of 129 and 71.
    if (n >= 3) {
      flush();
      out.push_back(static_cast<std::uint8_t>(1 - static_cast<int>(n)));
      out.push_back(plain[i]);
      i += n;
    } else {
      pending.push_back(plain[i++]);
    }
  }
  // Literals after the last repeat run are still pending here and would be lost without this call.
  flush();
  return out;
}

// Back-reference codes: every byte behind a 0xFF code, then one reference n = 3, d = 3.
Bytes BackReferenceCodes(const Bytes& plain) {
  Bytes out;
  for (std::uint8_t b : plain) out.insert(out.end(), {0xFF, b});
  // The reference reaches three bytes back, so shorter input goes without it. It copies three
  // bytes that are already there: 1, 2, 3 decodes to 1, 2, 3, 1, 2, 3, so this encoding decodes to
  // three bytes more than `plain`.
  if (plain.size() >= 3) out.push_back(0xEA);
  return out;
}

Bytes Encode(std::uint8_t encoding, const Bytes& plain) {
  switch (encoding & 3) {
    case 0:
      return plain;
    case 1:
      return RunLength(plain);
    case 2:
      // The two layers are nested: the back-reference codes are built first and the runs are laid
      // over them, so a decoder has to undo the runs first.
      return RunLength(BackReferenceCodes(plain));
    default:
      return RotateEncode(plain);
  }
}

// Five bytes precede the payload: the encoding, then the length of the payload as encoded, not of
// the plain data. Seven plain bytes under encoding 0 make a chunk of 12 bytes.
Bytes Chunk(std::uint8_t encoding, const Bytes& plain) {
  const Bytes payload = Encode(encoding, plain);
  return Cat({{encoding}, LE32(static_cast<std::uint32_t>(payload.size())), payload});
}

Bytes WithDifference(Bytes data, std::int32_t difference) {
  TMemoryStream s(data);
  // The sum is taken before the trailer is appended. The addition is unsigned, so a negative
  // difference wraps: sum 5 with difference -8 stores 0xFFFFFFFD, and stored minus sum, read as
  // signed, gives -8 again.
  const std::uint32_t stored = Checksum(s, false) + static_cast<std::uint32_t>(difference);
  return Cat({data, LE32(stored)});
}

// Each value fills seven bytes and the next is 31 higher modulo 256, so neighbouring groups always
// differ and RunLength finds repeat runs. Size 200 with seed 3 gives seven bytes of 3, seven of 34
// and so on, ending in a group of four.
Bytes Pattern(std::size_t size, unsigned seed) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>((i / 7) * 31 + seed);
  return b;
}

// The header must come to 16 bytes, because ObjectFile and ParkFile cut the body there: four
// bytes, an eight-character name and four zeros. Starting the number at 10 keeps it at two digits
// for k up to 89, and a different k gives each object of a park its own name.
Bytes ObjectHeader(unsigned type, unsigned k) {
  Bytes h = {static_cast<std::uint8_t>(type | 0x80), 0, 0, 0};
  const std::string name = "SEEDOB" + std::to_string(10 + k);
  h.insert(h.end(), name.begin(), name.end());
  return Cat({h, {0, 0, 0, 0}});
}

// A 16-byte image directory entry.
Bytes Entry(std::int32_t offset, int w, int h, int x, int y, int flags) {
  return Cat({LE32(static_cast<std::uint32_t>(offset)), LE16(w), LE16(h), LE16(x), LE16(y), LE16(flags), LE16(0)});
}

// One object of the sequel as slot 2 holds it, header included: fixed data of its
// type's size, the string tables, group entry, optional data and a small image section.
Bytes ObjectBody(unsigned type, unsigned k) {
  const TObjectLayout& layout = ObjectLayouts[type];
  Bytes b = Cat({ObjectHeader(type, k), Bytes(static_cast<std::size_t>(layout.FixedSize), 0)});
  for (int t = 0; t < layout.TableCount; ++t) {
    const std::string text = "Seed object " + std::to_string(type);
    // Each table gets two strings, each a number byte, the text and a closing zero: number 0 with
    // the readable text and number 2 with "x". The 0xFF ends the table.
    b.push_back(0);
    b.insert(b.end(), text.begin(), text.end());
    b.insert(b.end(), {0, 2, 'x', 0, 0xFF});
  }
  if (layout.HasGroupEntry) b = Cat({b, Bytes(GroupEntrySize, 0x11)});
  if (type == 0) b = Cat({b, {1, 1, 2, 3, 0, 2, 9, 9, 0, 0xFF, 1, 0, 7}});
  if (type == 2) b = Cat({b, LE16(5), Bytes(7, 1), LE16(0xFFFF)});
  if (type == 7) b = Cat({b, {3}, Bytes(15, 2), {0xFF}});
  if (layout.HasImages) {
    const Bytes pixels = {10, 20, 30, 40};
    // The section states one image and four bytes of pixel data, then holds the 16-byte entry of a
    // 2 by 2 image at offset 0 and its four pixels. The counts must be kept in step with the data.
    b = Cat({b, LE32(1), LE32(static_cast<std::uint32_t>(pixels.size())), Entry(0, 2, 2, 0, 0, 1), pixels});
  }
  return b;
}

// An object file: the header and the rest of the object as one chunk.
Bytes ObjectFile(unsigned type, std::uint8_t encoding) {
  const Bytes body = ObjectBody(type, type);
  // The 16 header bytes stay unencoded in front of the chunk; only the rest of the body is
  // encoded.
  return Cat({Bytes(body.begin(), body.begin() + 16), Chunk(encoding, Bytes(body.begin() + 16, body.end()))});
}

Bytes ParkFile(bool scenario, unsigned objects) {
  Bytes header = Pattern(32, 1);
  // Bytes 2 and 3 hold the number of packed objects, low byte first, and must match the loop
  // below. With byte 3 fixed at zero, `objects` may not exceed 255.
  header[2] = static_cast<std::uint8_t>(objects);
  header[3] = 0;
  Bytes file = Chunk(1, header);
  if (scenario) file = Cat({file, Chunk(1, Pattern(408, 2))});
  for (unsigned k = 0; k < objects; ++k) {
    const Bytes body = ObjectBody(k % 12, k);
    file = Cat({file, Bytes(body.begin(), body.begin() + 16), Chunk(1, Bytes(body.begin() + 16, body.end()))});
  }
  // The encodings cycle through 0 to 3, so even the six chunks of a saved game use all four. Sizes
  // grow by eight from 40 bytes.
  for (unsigned c = 0; c < (scenario ? 11u : 6u); ++c) file = Cat({file, Chunk(static_cast<std::uint8_t>(c % 4), Pattern(40 + 8 * c, c))});
  // Four zero bytes stand where a trailer goes; no checksum is worked out for these files.
  return Cat({file, LE32(0)});
}

Bytes TrackPicture() {
  Bytes offsets, rows;
  for (int r = 0; r < 200; ++r) {
    // The offset is taken before the row is appended, so it points at the row's first byte,
    // counted from the start of the table, which is 200 * 2 = 400 bytes long. Row 0 lies at 400,
    // row 1 at 402 and, as row 1 takes eight bytes, row 2 at 410. In a run's first byte the high
    // bit marks the row's last run and the low seven bits count its pixels; the column follows.
    // 0x80, 0x00 is thus an empty row.
    offsets = Cat({offsets, LE16(400 + static_cast<std::uint32_t>(rows.size()))});
    if (r % 50 == 1)
      rows = Cat({rows, {0x03, static_cast<std::uint8_t>(r % 250), 10, 20, 30, 0x81, 200, 99}});
    else
      rows = Cat({rows, {0x80, 0x00}});
  }
  return Cat({offsets, rows});
}

// A registry file as Wine writes a prefix's system.reg: its header, then each key as a
// line of its path and time, a #time line and its values.
Bytes SystemReg(const std::string& arch, const std::string& keys, const std::string& eol = "\n") {
  std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=" + arch + "\n" + keys;
  // The step of eol.size() passes the inserted text. With "\r\n" a smaller step would find the
  // same newline again and never finish.
  if (eol != "\n")
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += eol.size()) text.replace(at, 1, eol);
  return Bytes(text.begin(), text.end());
}

// The keys that the game's installers record, below `software` (the 32-bit view of a
// 64-bit prefix adds Wow6432Node).
std::string GameKeys(const std::string& software) {
  // Backslashes in key paths are doubled in the file itself, so `software` must arrive with its
  // own already doubled.
  return "\n[" + software + R"(\\Fish Technology Group\\RollerCoaster Tycoon Setup] 1798387200
#time=1db57d8b1a2c3f4
"Path"="C:\\Program Files\\Hasbro Interactive\\RollerCoaster Tycoon"
"Version"=dword:00000102

[)" + software + R"(\\Infogrames\\RollerCoaster Tycoon 2 Setup] 1798387201
#time=1db57d8b1a2c3f5
@="RollerCoaster Tycoon 2"
"Path"="C:\\Program Files\\Infogrames\\RollerCoaster Tycoon 2"
"SetupPath"=str(2):"%ProgramFiles%\\Infogrames\\RollerCoaster Tycoon 2\\Setup"
"Language"=dword:00000001
"InstallDate"=hex:de,07,0b,00,05,00,1c,00
)";
}

void SystemRegSeeds() {
  const char* const target = "fuzz_system_reg";
  Put(target, "seed-win32", SystemReg("win32", "\n[Software\\\\Classes] 1798387200\n#time=1db57d8b1a2c3f3\n" +
                                                   GameKeys("Software")));
  Put(target, "seed-win64", SystemReg("win64", GameKeys("Software\\\\Wow6432Node") + GameKeys("Software")));
  Put(target, "seed-crlf", SystemReg("win32", GameKeys("Software"), "\r\n"));
  // Every form of data Wine writes, escapes and continuation lines among them.
  Put(target, "seed-forms", SystemReg("win64", R"(
[Software\\Wow6432Node\\Infogrames\\RollerCoaster Tycoon 2 Setup] 1798387200
#time=1db57d8b1a2c3f4
"Path"="C:\\Spiele\\Gr\xf6\x00dfe \"RCT\" \x2603 \xd834\xdd1e"
"Escapes"="tab\tnew line\nbell\a\033 octal\177"
"Empty"=""
"Expand"=str(2):"%SystemRoot%\\system32"
"Multi"=str(7):"one\0two\0"
"HexText"=hex(1):43,00,3a,00,5c,00,52,00,43,00,54,00,32,00,00,00
"HexExpand"=hex(2):25,00,41,00,25,00,00,00
"Long"=hex(2):43,00,3a,00,5c,00,47,00,61,00,6d,00,65,00,73,00,5c,00,52,00,43,00,\
  54,00,32,00,00,00
"Binary"=hex:01,02,03,ff,\
  00,7f
"Dword"=dword:ffffffff
"ShortDword"=hex(4):01,02
"Qword"=hex(b):01,00,00,00,00,00,00,00
"None"=hex(0):

[Software\\Wow6432Node\\Infogrames\\A\]B] 1798387200
#time=1db57d8b1a2c3f4
#class="Class"
@=""

[System\\CurrentControlSet\\Control\\Session Manager\\Environment] 1798387200
#time=1db57d8b1a2c3f4
"ProgramFiles"="C:\\Program Files"
"PATH"=str(2):"C:\\windows\\system32;C:\\windows"

[Software\\Classes\\Wow6432Node] 1798387200
#time=1db57d8b1a2c3f4
#link
"SymbolicLinkValue"=hex(6):5c,00,52,00,45,00,47,00,49,00,53,00,54,00,52,00,59,00
)"));
  // What a damaged or foreign file may hold.
  Put(target, "seed-damaged", SystemReg("win32", R"(
"Orphan"="before any key"
[Software\\Infogrames\\RollerCoaster Tycoon 2 Setup
"Path"="in a key without its bracket"
[Software\\Infogrames\\RollerCoaster Tycoon 2 Setup] 0
"Path"="C:\\unclosed
"Bad"=hex:01,zz
"Huge"=dword:123456789
"Type"=hex(123456789):00
"Unknown"=nothing
"Trailing"=hex:01,\)"));
  Put(target, "seed-empty", {});
}

// A file that cannot be opened gives an empty result, not an error.
Bytes ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string UpperExt(const fs::path& p) { return UpperCase(p.extension().string()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <game files folder> <out folder>\n", argv[0]);
    return 2;
  }
  const fs::path testdata = argv[1];
  outRoot = argv[2];

  // Track designs: a literal design, and the same with repeat runs, per version.
  const Bytes design = Pattern(200, 3);
  // This difference is the one KnownDifferences lists for .TD6; the next seed carries a first-game
  // one, which is not in that list.
  Put("fuzz_describe_td6", "seed-rct2", WithDifference(RunLength(design), SequelDesignDifference));
  Put("fuzz_describe_td6", "seed-unrecognised", WithDifference(EncodeLiteral(design), -OriginalDifference));
  Bytes cfaa = design;
  // Both this seed and seed-original carry -OriginalDifference, so the trailer cannot tell them
  // apart. Byte 7 of the decoded design does: 4 here, 34 in the plain pattern.
  cfaa[7] = 4;
  Put("fuzz_describe_td4", "seed-original", WithDifference(RunLength(design), -OriginalDifference));
  Put("fuzz_describe_td4", "seed-cfaa", WithDifference(EncodeLiteral(cfaa), -OriginalDifference));
  Put("fuzz_describe_td4", "seed-ll", WithDifference(RunLength(design), -LoopyDifference));

  Put("fuzz_describe_tp4", "seed-picture", TrackPicture());

  const Bytes park = Pattern(4000, 5);
  // Saved games take the differences as positive numbers and scenarios as negative ones, matching
  // the sv4 and sc4 lists of KnownDifferences.
  Put("fuzz_describe_sv4", "seed-original", WithDifference(RunLength(park), OriginalDifference));
  Put("fuzz_describe_sv4", "seed-cfaa", WithDifference(EncodeLiteral(park), CorkscrewDifference));
  Put("fuzz_describe_sc4", "seed-ll", WithDifference(RunLength(park), -LoopyDifference));
  Put("fuzz_describe_sc4", "seed-original", WithDifference(EncodeLiteral(park), -OriginalDifference));

  // No object, a single one of type 0, and twelve, which ParkFile makes one each of types 0 to 11.
  for (unsigned objects : {0u, 1u, 12u}) {
    const std::string name = "seed-objects" + std::to_string(objects);
    PutAll({"fuzz_describe_sv6", "fuzz_split_sv6"}, name, ParkFile(false, objects));
    PutAll({"fuzz_describe_sc6", "fuzz_split_sc6"}, name, ParkFile(true, objects));
  }

  // The first byte tells the fuzz_read_object target how many objects to read, so it must equal
  // the number of types in the loop.
  Bytes allObjects = {16};
  for (unsigned type = 0; type < 16; ++type) {
    const std::string suffix = std::to_string(type);
    for (std::uint8_t encoding = 0; encoding < 4; ++encoding)
      PutAll({"fuzz_describe_dat", "fuzz_object_chunk"}, "seed-type" + suffix + "-enc" + std::to_string(encoding),
             ObjectFile(type, encoding));
    const Bytes body = ObjectBody(type, type);
    Put("fuzz_read_object", "seed-type" + suffix, Cat({{1}, body}));
    allObjects = Cat({allObjects, body});
  }
  Put("fuzz_read_object", "seed-all-types", allObjects);

  Put("fuzz_sprite", "seed-raw", Cat({Entry(0, 3, 2, 0, 0, 1), LE32(0), {1, 2, 3, 4, 5, 6}}));
  // The entry's offset 2 and the base 3 add up to 5, which skips the five nines and starts the six
  // pixels at 1.
  Put("fuzz_sprite", "seed-raw-based", Cat({Entry(2, 3, 2, 0, 0, 1), LE32(3), {9, 9, 9, 9, 9, 1, 2, 3, 4, 5, 6}}));
  Put("fuzz_sprite", "seed-runs",
      Cat({Entry(0, 8, 3, -4, 2, 5), LE32(0), LE16(6), LE16(10), LE16(12),
           {0x02, 5, 7, 8, 0x81, 6, 9, 0x80, 0, 0x00, 1, 0x83, 2, 1, 2, 3}}));
  Put("fuzz_sprite", "seed-picture", Cat({Entry(0, 254, 200, 0, 0, 5), LE32(0), TrackPicture()}));

  SystemRegSeeds();

  // The real game files, and the forms derived from them.
  std::error_code ec;
  // The real files are optional: without the folder the run still succeeds with the built seeds.
  if (!fs::is_directory(testdata, ec)) return 0;
  for (const auto& item : fs::directory_iterator(testdata)) {
    if (!item.is_regular_file()) continue;
    const std::string ext = UpperExt(item.path());
    const std::string name = item.path().filename().string();
    const Bytes bytes = ReadFile(item.path());
    if (ext == ".TD6") Put("fuzz_describe_td6", name, bytes);
    if (ext == ".TD4") Put("fuzz_describe_td4", name, bytes);
    if (ext == ".TP4") {
      Put("fuzz_describe_tp4", name, bytes);
      Put("fuzz_sprite", name, Cat({Entry(0, 254, 200, 0, 0, 5), LE32(0), bytes}));
    }
    if (ext == ".SV4") Put("fuzz_describe_sv4", name, bytes);
    if (ext == ".SC4") {
      Put("fuzz_describe_sc4", name, bytes);
      // The same park as a saved game of its version.
      TMemoryStream s(bytes);
      const std::int32_t difference = ChecksumDifference(s);
      // The old four-byte trailer is dropped and a new one made with the sign turned round, so a
      // scenario at -OriginalDifference becomes a saved game at OriginalDifference. A file of four
      // bytes or fewer has no data before its trailer.
      if (bytes.size() > 4)
        Put("fuzz_describe_sv4", name + ".sv4", WithDifference(Bytes(bytes.begin(), bytes.end() - 4), -difference));
    }
    if (ext == ".SV6") PutAll({"fuzz_describe_sv6", "fuzz_split_sv6"}, name, bytes);
    if (ext == ".SC6") PutAll({"fuzz_describe_sc6", "fuzz_split_sc6"}, name, bytes);
    if (ext == ".DAT") {
      PutAll({"fuzz_describe_dat", "fuzz_object_chunk"}, name, bytes);
      TMemoryStream object(bytes);
      try {
        // Decoding replaces the stream's content, so the seed is taken from `object`, not `bytes`.
        // A file that fails with a stream error gets no seed for this target but keeps the two
        // written above.
        DecodeObjectChunk(object);
        Put("fuzz_read_object", name, Cat({{1}, Bytes(object.Bytes().begin(), object.Bytes().end())}));
      } catch (const EStreamError&) {
      }
    }
  }
  return 0;
}
