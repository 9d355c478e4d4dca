// Alert frames: a message of the alert list drawn over the source, which shows undimmed in
// top and bottom bands and side strips and dimmed to the opacity in the middle.
#pragma once

class PixWorld;

// Font size of an alert message.
int AlertFontSize(unsigned message);

// opacity on the 0 to 256 scale; with withNumber the number and message2 follow message.
void RenderAlert(const PixWorld& source, const PixWorld& destination, float opacity, unsigned message,
                 bool withNumber = false, int number = 0, unsigned message2 = 0);
