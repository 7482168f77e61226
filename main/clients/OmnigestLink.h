#pragma once

// The integrated management software's link component, as far as the client forms use
// it: whether a client's data are complete for the archive.
class OmnigestLink
{
public:
    // True when the client check before consolidation finds nothing to object; a client
    // that is not in the register is a failure (thrown).
    bool DatiCompleti(int idSoggetto);
};
