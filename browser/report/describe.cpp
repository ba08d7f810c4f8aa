/*
 * Turns one file into report lines and, for track pictures and objects, a preview, picking the
 * reader by the upper-cased extension. Track designs and the first game's parks are identified by
 * their checksum difference, then decoded and reported if the show flags include the version
 * found. The sequel's parks are split into chunks instead. The version found is returned even when
 * the flags suppress its lines. All output goes through the context, whose bitmaps, chunk streams
 * and lines belong to the caller.
 */
#include "browser/report/describe.h"

#include "browser/report/preview.h"
#include "browser/report/rct1park.h"
#include "browser/report/rct2park.h"
#include "browser/report/trackreport.h"
#include "decoding/palettes.h"
#include "platform/sysutils.h"
#include "platform/ui.h"

namespace {

const char* const NotRecognised = "cannot determine file version!";

// Loads the file and returns its checksum difference.
std::int32_t VersionTest(TMemoryStream& file, const std::string& path) {
  file.LoadFromFile(path);
  return ChecksumDifference(file);
}

void Header(TDescribeContext& ctx, const std::string& path, const std::string& version, bool addSeparator) {
  if (addSeparator) ctx.Lines.Add(ctx.SeparatorLine);
  ctx.Lines.Add("File Name : " + ExtractFileName(path));
  ctx.Lines.Add("   Version: " + version);
}

// The window knows what its preview shows and leaves a blank one unpainted.
void ClearPreview(TDescribeContext& ctx) {
  ctx.TrackImageBitmap.SetWidth(0);
  ctx.ObjectImageBitmap.SetWidth(0);
  if (ctx.Refresh) ctx.Refresh();
}

// gvUnknown and gvRCT2 match none of the three tests, so they give false whatever the flags say.
bool ShowsFirstGame(TShowFlags show, GameVersion v) {
  return (show.Original && v == gvOriginal) || (show.CFAA && v == gvCFAA) || (show.LL && v == gvLL);
}

GameVersion DescribeTD6(TDescribeContext& ctx, const std::string& path, TMemoryStream& file, TShowFlags show,
                        bool addSeparator) {
  // VersionTest also fills `file`, so it has to run before DecodeRLE reads from it.
  if (VersionTest(file, path) != SequelDesignDifference) {
    if (show.Original && show.CFAA && show.LL) ctx.Lines.Add(NotRecognised);
    return gvUnknown;
  }
  TMemoryStream design;
  DecodeRLE(file, design);
  if (show.RCT2) {
    Header(ctx, path, "RCT 2", addSeparator);
    DescribeTD6Lines(design, ctx.Lines);
  }
  return gvRCT2;
}

GameVersion DescribeTD4(TDescribeContext& ctx, const std::string& path, TMemoryStream& file, TShowFlags show,
                        bool addSeparator) {
  const std::int32_t diff = VersionTest(file, path);
  if (diff != -OriginalDifference && diff != -LoopyDifference) {
    if (show.Original && show.CFAA && show.LL) ctx.Lines.Add(NotRecognised);
    return gvUnknown;
  }
  TMemoryStream design;
  DecodeRLE(file, design);
  GameVersion v = gvLL;
  // The checksum only sets Loopy Landscapes apart; a flag in the decoded design separates the
  // other two, so decoding has to come first. Flags of 0x05 & 4 give 4, hence gvCFAA; 0x03 & 4
  // gives 0, hence gvOriginal.
  if (diff == -OriginalDifference) v = (ReadDesignFlags(design) & 4) ? gvCFAA : gvOriginal;
  if (ShowsFirstGame(show, v)) {
    static const char* const texts[] = {"Original RCT", "Corkscrew Follies/Added Attractions", "Loopy Landscapes"};
    // `v` is 0, 1 or 2 here, as unknown files have already returned; the texts must stay in the
    // order of the GameVersion values.
    Header(ctx, path, texts[v], addSeparator);
    DescribeTD4Lines(design, ctx.Lines);
  }
  return v;
}

// Saved games and scenarios of the first game share the version texts; the signs of
// their differences are opposite.
GameVersion RCT1ParkVersion(std::int32_t diff, bool isScenario) {
  const std::int32_t sign = isScenario ? -1 : 1;
  if (diff == sign * OriginalDifference) return gvOriginal;
  if (diff == sign * CorkscrewDifference) return gvCFAA;
  if (diff == sign * LoopyDifference) return gvLL;
  return gvUnknown;
}

// Takes only gvOriginal, gvCFAA or gvLL, since the value indexes the array directly. Both callers
// return on gvUnknown first.
const char* RCT1ParkVersionText(GameVersion v) {
  static const char* const texts[] = {"original RCT", "Corkscrew Follies/Added Attractions", "Loopy Landscapes"};
  return texts[v];
}

GameVersion DescribeSV4(TDescribeContext& ctx, const std::string& path, TMemoryStream& file, TShowFlags show,
                        bool addSeparator) {
  const GameVersion v = RCT1ParkVersion(VersionTest(file, path), false);
  if (v == gvUnknown) {
    ctx.Lines.Add(NotRecognised);
    return v;
  }
  if (ShowsFirstGame(show, v)) {
    Header(ctx, path, RCT1ParkVersionText(v), addSeparator);
    TMemoryStream image;
    DecodeRLE(file, image);
    DescribeRCT1Park(image, false, ctx.Lines);
  }
  return v;
}

GameVersion DescribeSC4(TDescribeContext& ctx, const std::string& path, TMemoryStream& file, TShowFlags show,
                        bool addSeparator) {
  const GameVersion v = RCT1ParkVersion(VersionTest(file, path), true);
  if (v == gvUnknown) {
    if (show.Original && show.CFAA && show.LL) ctx.Lines.Add(NotRecognised);
    return v;
  }
  if (ShowsFirstGame(show, v)) {
    TMemoryStream image;
    DecodeRLE(file, image);
    Header(ctx, path, RCT1ParkVersionText(v), addSeparator);
    // Original scenarios are not scrambled, and running this on one would garble plain data. It
    // works at offsets of the decoded image, so it comes after DecodeRLE and before the report
    // reads anything.
    if (v != gvOriginal) ScenarioUnscramble(image);
    DescribeRCT1Park(image, true, ctx.Lines);
  }
  return v;
}

// The version follows from the extension alone; no checksum is compared here. A file hidden by the
// flags is still loaded and still returns gvRCT2, but adds no lines.
GameVersion DescribeRCT2ParkFile(TDescribeContext& ctx, const std::string& path, TMemoryStream& file, bool isScenario,
                                 TShowFlags show, bool addSeparator) {
  file.LoadFromFile(path);
  if (!show.RCT2) return gvRCT2;
  Header(ctx, path, "RCT2", addSeparator);
  TCursorGuard hourglass;
  // The chunks land in the caller's streams, and the report then reads them from there.
  SplitChunks(file, isScenario, ctx.ChunkStreams);
  DescribeRCT2Park(isScenario, ctx.ChunkStreams, ctx.ObjectReader, ctx.Lines);
  return gvRCT2;
}

}  // namespace

GameVersion DescribeFileAt(TDescribeContext& ctx, const std::string& path, TShowFlags show, bool addSeparator) {
  TMemoryStream file;
  const std::string ext = UpperCase(ExtractFileExt(path));
  if (ext == ".TD6") {
    const GameVersion v = DescribeTD6(ctx, path, file, show, addSeparator);
    ClearPreview(ctx);
    return v;
  }
  if (ext == ".TD4") {
    const GameVersion v = DescribeTD4(ctx, path, file, show, addSeparator);
    ClearPreview(ctx);
    return v;
  }
  // Pictures and object files have no game version, so gvUnknown is the normal result for them,
  // and the show flags and separator play no part.
  if (ext == ".TP4") {
    DescribeTP4(path, file, ctx.TrackImageBitmap, ctx.PreviewKind);
    if (ctx.Refresh) ctx.Refresh();
    return gvUnknown;
  }
  if (ext == ".DAT") {
    DescribeDAT(path, file, ctx.ObjectImageBitmap, ctx.PreviewKind);
    if (ctx.Refresh) ctx.Refresh();
    return gvUnknown;
  }
  // Parks and unknown extensions have no picture, so the previous one is cleared before the park
  // is read.
  ClearPreview(ctx);
  if (ext == ".SV4") return DescribeSV4(ctx, path, file, show, addSeparator);
  if (ext == ".SC4") return DescribeSC4(ctx, path, file, show, addSeparator);
  if (ext == ".SV6" || ext == ".SC6") return DescribeRCT2ParkFile(ctx, path, file, ext == ".SC6", show, addSeparator);
  return gvUnknown;
}

void UsePreviewPalettes(TBitmap& trackImageBitmap, TBitmap& objectImageBitmap) {
  trackImageBitmap.SetPalette(BuildPalette(1));
  objectImageBitmap.SetPalette(BuildPalette(2));
}

TDescribeState::TDescribeState() { UsePreviewPalettes(TrackImageBitmap, ObjectImageBitmap); }

// The values are matched to the fields by position, so they must follow the declaration order in
// TDescribeContext. The context mostly holds references: this state and `lines` must outlive it.
// The empty Refresh means no repaint is attempted.
TDescribeContext TDescribeState::Context(TStrings& lines) {
  return {lines, ObjectReader, TrackImageBitmap, ObjectImageBitmap, PreviewKind, ChunkStreams, SeparatorLineText, {}};
}
