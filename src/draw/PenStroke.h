// The outline steps shared by the pen styles: one contour's offset, centre line and joins.
#pragma once

#include "draw/CFixedPathBuilder.h"
#include "draw/UFixedContour.h"
#include "draw/UPenStyle.h"

namespace PenStroke {

// A segment as the pen sees it: a quadratic whose control sits on one of its ends is the line
// between its ends.
int32_t NextSegment(const UFixedContour& contour, FixedSegment* segment);
bool IsMeaningful(int32_t kind, const FixedSegment& segment);

// Inserts a miter tip between offsets along normals a then b about vertex V; false (a bevel)
// when tan(θ / 2) of the turn reaches the limit.
bool InsertMiterJoin(CFixedPathBuilder& builder, FractPoint a, FractPoint b, FixedPoint vertex, Fixed w, Fixed limit,
                     int32_t previousKind, int32_t nextKind);

// The contour offset by w along its left normals, with joins and, when open, an end cap.
// `continuing` lets the first point extend the builder's current contour (the return side of
// a stroke). False when no segment was meaningful.
bool OutsetStrokePath(CFixedPathBuilder& builder, const UFixedContour& contour, Fixed w, const UPenStyle::Type& pen,
                      bool reverse, bool closed, bool continuing);
// The contour itself, with an end cap of width w when open.
bool CenterStrokePath(CFixedPathBuilder& builder, const UFixedContour& contour, Fixed w, const UPenStyle::Type& pen,
                      bool reverse, bool closed, bool continuing);

}  // namespace PenStroke
