#pragma once
// Orientation of scene items: elementary rotations, the world axes of an item
// through all its parents, and the heading and pitch that aim an item's forward
// axis along a direction. The host is reached only through the item-info record;
// a null record means the service is missing.

#include "geometry/matrix4.h"
#include "geometry/vector3.h"
#include "lwsdk/lw_item_info.h"

// Rotation about the axis named by a letter: "B"/"Z" (and lower case) about Z,
// "H"/"Y" about Y, "P"/"X" about X; any other letter gives the identity.
Matrix4 elementaryRotation(double angle, char letter);

struct WorldAxes {
  Vector3 right{1.0, 0.0, 0.0};
  Vector3 up{0.0, 1.0, 0.0};
  Vector3 forward{0.0, 0.0, 1.0};
};

// The item's rotation composed with all its parents' (positions, scales and
// pivots do not enter). Without an item or an item-info record: the world axes.
WorldAxes itemWorldAxes(LWItemID item, LWTime time, const LWItemInfo* itemInfo);

struct HeadingPitch {
  double heading;
  double pitch;
};

// Heading and pitch (radians) that point an item's forward axis along v.
HeadingPitch headingPitchFromDirection(const Vector3& v);
