#pragma once

// Parameters for replacing a division by divisor with a multiply and a shift:
// multiplier = 2^shift / divisor and remainderTerm = (2^shift mod divisor) × maxFactor, both in
// 32 bits. fits becomes false when the remainder term reaches 2^shift (the product would then
// be off by one or more); otherwise it keeps the caller's value. A divisor of 0 or a shift of
// 32 or more cannot be replaced: fits becomes false and both outputs 0.
void ComputeFastDivisonParameters(unsigned divisor, unsigned maxFactor, unsigned shift, unsigned& multiplier,
                                  unsigned& remainderTerm, bool& fits);
