/*
 * Keeps the document's stored settings as one table of rows. Each row holds a store key, a kind, a
 * fallback and two function pointers that move the value in and out of a ReliefDocument as a
 * double. loadDocumentSettings walks the rows in table order, reads each value as its kind with
 * the row's fallback, and hands it to the row's write function. saveDocumentSettings reads each
 * value back through the row and stores it as text. The table order is therefore the order in
 * which the document's setters run, and some setters depend on values set earlier.
 */
#include "app/stored_settings.h"

#include <QSettings>
#include <optional>
#include <type_traits>

#include "app/lithophane_fields.h"
#include "app/relief_document.h"
#include "app/settings_keys.h"
#include "app/settings_values.h"

namespace korvante {

namespace keys = settings_keys;

namespace {

// A lithophane's field as a stored value: the document's settings with that
// one field changed.
template <auto Field>
StoredSetting lithophaneRow(QLatin1String key, StoredKind kind, double fallback)
{
    // The row's key, kind and fallback come from the caller; only the two functions are generated
    // from the member pointer Field.
    return {key, kind, fallback,
            [](const ReliefDocument& d) { return double(d.settings().lithophane.*Field); },
            [](ReliefDocument& d, double v) {
                // The whole lithophane block is copied, one field is changed, and the block is
                // handed back with setLithophane, so the other lithophane fields keep their
                // current values.
                LithophaneSettings l = d.settings().lithophane;
                using Value = std::remove_reference_t<decltype(l.*Field)>;
                // The double is cast to the field's own type: an int field truncates, so 2.7
                // becomes 2, and a bool field becomes true for any nonzero value.
                l.*Field = static_cast<Value>(v);
                d.setLithophane(l);
            }};
}

}  // namespace

const QList<StoredSetting>& storedSettings()
{
    // The table is a function-local static, built once on the first call and returned by reference
    // after that.
    static const QList<StoredSetting> table{
        {keys::kClosedBox, StoredKind::Bool, 1,
         [](const ReliefDocument& d) { return double(d.settings().closedBox); },
         [](ReliefDocument& d, double v) { d.setClosedBox(v != 0); }},
        {keys::kEmbossed, StoredKind::Bool, 0,
         [](const ReliefDocument& d) { return double(d.settings().embossed); },
         [](ReliefDocument& d, double v) { d.setEmbossed(v != 0); }},
        {keys::kMergeFlatRuns, StoredKind::Bool, 0,
         [](const ReliefDocument& d) { return double(d.settings().mergeFlatRuns); },
         [](ReliefDocument& d, double v) { d.setMergeFlatRuns(v != 0); }},
        {keys::kWatertight, StoredKind::Bool, 0,
         [](const ReliefDocument& d) { return double(d.settings().watertight); },
         [](ReliefDocument& d, double v) { d.setWatertight(v != 0); }},
        {keys::kDarkIsHigh, StoredKind::Bool, 1,
         [](const ReliefDocument& d) { return double(d.settings().darkIsHigh); },
         [](ReliefDocument& d, double v) { d.setDarkIsHigh(v != 0); }},
        {keys::kDecimals, StoredKind::Int, 4,
         [](const ReliefDocument& d) { return double(d.settings().dimensions.decimals); },
         [](ReliefDocument& d, double v) { d.setDecimals(int(v)); }},
        {keys::kReliefDepth, StoredKind::Float, 3,
         [](const ReliefDocument& d) { return d.settings().dimensions.reliefDepth; },
         [](ReliefDocument& d, double v) { d.setReliefDepth(v); }},
        // After the depth, which bounds it.
        {keys::kSimplify, StoredKind::Bool, 0,
         [](const ReliefDocument& d) { return double(d.settings().simplify); },
         [](ReliefDocument& d, double v) { d.setSimplify(v != 0); }},
        {keys::kMaxError, StoredKind::Float, 0.01,
         [](const ReliefDocument& d) { return d.settings().maxError; },
         [](ReliefDocument& d, double v) { d.setMaxError(v); }},
        {keys::kBoxDepth, StoredKind::Float, 5,
         [](const ReliefDocument& d) { return d.settings().dimensions.boxDepth; },
         [](ReliefDocument& d, double v) { d.setBoxDepth(v); }},
        {keys::kWidth, StoredKind::Float, 50,
         [](const ReliefDocument& d) { return d.settings().dimensions.width; },
         [](ReliefDocument& d, double v) { d.setWidth(v); }},
        {keys::kBorderWidth, StoredKind::Float, 3,
         [](const ReliefDocument& d) { return d.settings().dimensions.borderWidth; },
         [](ReliefDocument& d, double v) { d.setBorderWidth(v); }},
        {keys::kIgnoreWhite, StoredKind::Bool, 0,
         [](const ReliefDocument& d) { return double(d.settings().ignoreWhite); },
         [](ReliefDocument& d, double v) { d.setIgnoreWhite(v != 0); }},
        {keys::kUnit, StoredKind::Int, 0,
         [](const ReliefDocument& d) { return double(unitIndex(d.settings().unit)); },
         [](ReliefDocument& d, double v) { d.setUnit(unitFromIndex(int(v))); }},
        // After the width, which a pitch reads.
        {keys::kPitch, StoredKind::Float, 0,
         [](const ReliefDocument& d) { return d.preparation().pitch; },
         [](ReliefDocument& d, double v) { d.setPitch(v); }},
        {keys::kMaxSide, StoredKind::Int, 0,
         [](const ReliefDocument& d) { return double(d.preparation().maxSide); },
         [](ReliefDocument& d, double v) { d.setMaxSide(int(v)); }},
        {keys::kSmooth, StoredKind::Float, 0,
         [](const ReliefDocument& d) { return d.preparation().smoothSigma; },
         [](ReliefDocument& d, double v) { d.setSmoothSigma(v); }},
        {keys::kDeterrace, StoredKind::Bool, 0,
         [](const ReliefDocument& d) { return double(d.preparation().deterrace); },
         [](ReliefDocument& d, double v) { d.setDeterrace(v != 0); }},
        {keys::kBlackPoint, StoredKind::Float, 0,
         [](const ReliefDocument& d) { return d.preparation().blackPoint; },
         [](ReliefDocument& d, double v) { d.setBlackPoint(v); }},
        {keys::kWhitePoint, StoredKind::Float, 1,
         [](const ReliefDocument& d) { return d.preparation().whitePoint; },
         [](ReliefDocument& d, double v) { d.setWhitePoint(v); }},
        {keys::kGamma, StoredKind::Float, 1,
         [](const ReliefDocument& d) { return d.preparation().gamma; },
         [](ReliefDocument& d, double v) { d.setGamma(v); }},
        {keys::kInvert, StoredKind::Bool, 0,
         [](const ReliefDocument& d) { return double(d.preparation().invert); },
         [](ReliefDocument& d, double v) { d.setInvert(v != 0); }},
        {keys::kLithophane, StoredKind::Bool, 0,
         [](const ReliefDocument& d) { return double(d.settings().shape == ModelShape::Lithophane); },
         [](ReliefDocument& d, double v) { d.setShape(v != 0 ? ModelShape::Lithophane : ModelShape::Relief); }},
        {keys::kPlateForm, StoredKind::Int, 0,
         [](const ReliefDocument& d) { return double(plateFormIndex(d.settings().lithophane.form)); },
         [](ReliefDocument& d, double v) {
             // The form is stored as an index, and plateFormFromIndex turns it back into the
             // document's form value.
             LithophaneSettings l = d.settings().lithophane;
             l.form = plateFormFromIndex(int(v));
             d.setLithophane(l);
         }},
        lithophaneRow<&LithophaneSettings::arcAngle>(keys::kArcAngle, StoredKind::Float, 120),
        lithophaneRow<&LithophaneSettings::pictureInside>(keys::kPictureInside, StoredKind::Bool, 0),
        lithophaneRow<&LithophaneSettings::thinnest>(keys::kThinnest, StoredKind::Float, 0.8),
        lithophaneRow<&LithophaneSettings::thickest>(keys::kThickest, StoredKind::Float, 3),
        {keys::kLightMapping, StoredKind::Int, 0,
         [](const ReliefDocument& d) { return double(lightMappingIndex(d.settings().lithophane.light)); },
         [](ReliefDocument& d, double v) {
             // Like the plate form, the light mapping is stored as an index and mapped back with
             // lightMappingFromIndex.
             LithophaneSettings l = d.settings().lithophane;
             l.light = lightMappingFromIndex(int(v));
             d.setLithophane(l);
         }},
        lithophaneRow<&LithophaneSettings::transmittance>(keys::kTransmittance, StoredKind::Float, 0.5),
        lithophaneRow<&LithophaneSettings::frameWidth>(keys::kFrameWidth, StoredKind::Float, 3),
        {keys::kFrameThickness, StoredKind::Float, 0,
         [](const ReliefDocument& d) { return d.settings().lithophane.frameThickness.value_or(0.0); },
         [](ReliefDocument& d, double v) {
             // 0 stands for no frame thickness on both sides: read gives 0 for an empty value, and
             // any value not above 0 clears it again on write.
             LithophaneSettings l = d.settings().lithophane;
             l.frameThickness = v > 0 ? std::optional<double>(v) : std::nullopt;
             d.setLithophane(l);
         }},
        {keys::kBandHeight, StoredKind::Float, 0,
         [](const ReliefDocument& d) { return d.settings().lithophane.bandHeight.value_or(0.0); },
         [](ReliefDocument& d, double v) {
             // bandHeight follows the same rule as frameThickness: 0 or less is stored and loaded
             // as no value.
             LithophaneSettings l = d.settings().lithophane;
             l.bandHeight = v > 0 ? std::optional<double>(v) : std::nullopt;
             d.setLithophane(l);
         }},
        lithophaneRow<&LithophaneSettings::cornerRadius>(keys::kCornerRadius, StoredKind::Float, 0),
        lithophaneRow<&LithophaneSettings::stand>(keys::kStand, StoredKind::Bool, 0),
        lithophaneRow<&LithophaneSettings::hanger>(keys::kHanger, StoredKind::Bool, 0),
        {keys::kPlateMaxError, StoredKind::Float, -1,
         [](const ReliefDocument& d) { return d.settings().lithophane.maxError.value_or(-1.0); },
         [](ReliefDocument& d, double v) {
             // Unlike the rows above, 0 is a real value here and only a negative one means none,
             // so read and the fallback both use -1 for an empty value.
             LithophaneSettings l = d.settings().lithophane;
             l.maxError = v >= 0 ? std::optional<double>(v) : std::nullopt;
             d.setLithophane(l);
         }},
    };
    // The order of rows is the load order: kReliefDepth before kSimplify and kBoxDepth, kWidth
    // before kPitch, and kBlackPoint before kWhitePoint.
    return table;
}

void loadDocumentSettings(const QSettings& store, ReliefDocument& document)
{
    // Every row's value is set again, whether or not its key is in the store; a missing key sets
    // the row's fallback.
    for (const StoredSetting& s : storedSettings()) {
        switch (s.kind) {
        // The Bool fallback is true for any nonzero value in the table, such as the 1 of
        // kClosedBox; the read bool reaches write as 0 or 1.
        case StoredKind::Bool: s.write(document, readBool(store, s.key, s.fallback != 0)); break;
        // int(s.fallback) truncates, which matters only for a fractional fallback.
        case StoredKind::Int: s.write(document, readInt(store, s.key, int(s.fallback))); break;
        case StoredKind::Float: s.write(document, readFloat(store, s.key, s.fallback)); break;
        }
    }
}

// Writes every row, so the store always holds a full set of keys after a save.
void saveDocumentSettings(QSettings& store, const ReliefDocument& document)
{
    for (const StoredSetting& s : storedSettings()) {
        const double v = s.read(document);
        switch (s.kind) {
        case StoredKind::Bool: store.setValue(s.key, boolText(v != 0)); break;
        // Int rows truncate toward zero, matching the int(v) conversions in their write functions.
        case StoredKind::Int: store.setValue(s.key, intText(int(v))); break;
        case StoredKind::Float: store.setValue(s.key, floatText(v)); break;
        }
    }
}

}  // namespace korvante
