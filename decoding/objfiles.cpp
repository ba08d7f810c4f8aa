#include "decoding/objfiles.h"

#include "decoding/palettes.h"

const std::array<std::uint8_t, 16> LanguageCodes = {};

void ReadStringTables(TMemoryStream& stream, std::int32_t count, TStringTables& tables) {
  (void)stream;
  (void)count;
  (void)tables;
}

TDATObject::TDATObject() : FExtraData(std::make_unique<TMemoryStream>()) {
  FPaletteHandle = BuildPalette(2);
  for (auto* b : {&FBitmap1, &FBitmap2, &FBitmap3}) {
    *b = std::make_unique<TBitmap>();
    (*b)->SetPalette(FPaletteHandle);
    (*b)->SetSize(1, 1);
  }
  FPixels.assign(static_cast<std::size_t>(MaxEntries) * MaxImageHeight * MaxImageWidth, 0);
}

TDATObject::~TDATObject() = default;

void TDATObject::ReadObject(TMemoryStream& stream, std::int32_t start) {
  stream.SetPosition(start);
  stream.ReadBuffer(&FHeader, 16);
}
