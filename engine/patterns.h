#pragma once

#include <QRegularExpression>
#include <QStringView>

// The text patterns of the formula language, one function each, with Unicode classes: a
// digit is a decimal digit of any script, a word character a letter or digit of any
// script or "_". Each must run in linear time on long runs of digits or letters (a
// formula may be a megabyte of digits), which is why some are hand-written scanners.
namespace velmora::patterns {}
