// Tile sets: a blank tile body and the 42 faces of one look.
//
// Geometry (all pictures 128 × 160 px, same pivot, drawn one over the other):
// the body's top surface is the box (0,0)-(118,150); its thickness shows as
// two slabs 5 and 10 px down and to the right, so a stacked layer reads as
// raised when it is offset up and to the left. Faces are transparent except
// for their symbols, which stay inside the top surface.
//
// Face order: 0-8 dots 1-9, 9-17 bamboo 1-9, 18-26 characters 1-9,
// 27-30 winds east, south, west, north, 31-33 dragons red, green, white,
// 34-37 flowers 1-4, 38-41 seasons 1-4.
#pragma once

#include <string>

#include "assets/generators/Raster.h"

namespace art {

constexpr int kTileW = 128;
constexpr int kTileH = 160;
constexpr int kFaceCount = 42;
constexpr int kTileSetCount = 4;  // ids 1..4; 3 is the classic default

Canvas DrawTileBase(int setId);
Canvas DrawTileFace(int setId, int face, const std::string& fontFile);
Canvas DrawTileSetPreview(int setId, const std::string& fontFile);

// Writes tilesets/<id>/Base.png, face_<n>.png and preview.png under root.
bool WriteTileSet(const std::string& root, int setId, const std::string& fontFile);

}  // namespace art
