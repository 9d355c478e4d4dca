// The render entry clears every output before the filter draws (filters such as the blurs
// rely on a transparent destination). A UHD float frame is over 100 MB, so the clear runs in
// strips of rows on the job queue instead of on the host thread alone.
#pragma once

class PixWorld;

// The same pixels and use-alpha flag as world.Fill(world.Box(), Pix::Transparent).
void ClearToTransparent(const PixWorld& world);
