#pragma once
// The formats that hold only meshes (3MF, OBJ) as writers of a model: the
// mesh goes to the format's mesh writer with the unit and a title, the
// picture's name.
#include <ostream>

#include "relief/model.h"
#include "writers/write_options.h"

namespace korvante {

PassResult write3mfFile(std::ostream& out, const ReliefModel& model, const WriteOptions& options,
                        PassObserver* observer);

PassResult writeObjFile(std::ostream& out, const ReliefModel& model, const WriteOptions& options,
                        PassObserver* observer);

}  // namespace korvante
