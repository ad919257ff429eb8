#pragma once
// The windows are laid out in the design's twips, measured for a narrower
// font than the desktop's. Where a caption would be cut off, the whole layout
// grows by one factor, so every caption fits and the proportions stay.

class QWidget;

namespace nodrava::profiles {

// Scales the named controls below container (positions and sizes) and the
// container's own size; returns the factor (1 when everything fits).
double scaleToFitCaptions(QWidget& container);

}  // namespace nodrava::profiles
