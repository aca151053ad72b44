/*
 * Tests the catalogue of bands, platforms and models, and the step that stores a model and band
 * into a document. Band codes and texts convert both ways by exact text, and models are derived
 * from platform plus band and back again. SetModelBand and ModelBandFromRecord keep the record,
 * the radio information and the band limits in step.
 */
#include <gtest/gtest.h>

#include "codeplug/Catalogue.h"
#include "codeplug/ModelBand.h"

using namespace pz;

TEST(Catalogue, BandCodesAndTexts) {
    EXPECT_EQ(BandCodeOf("450 - 520 MHz"), 32);
    // Only the exact table spelling matches: without the blanks around the dash the text gives 0,
    // as the empty text does.
    EXPECT_EQ(BandCodeOf("450-520 MHz"), 0);
    EXPECT_EQ(BandCodeOf(""), 0);
    EXPECT_EQ(BandTextOf(15), "");
    EXPECT_EQ(BandTextOf(24), "245 - 245.9875 MHz");
    EXPECT_EQ(BandTable().size(), 19u);
    // Each table entry's text converts back to its own code.
    for (const auto& b : BandTable())
        EXPECT_EQ(BandCodeOf(b.Text), b.Code) << b.Text;
}

TEST(Catalogue, ModelsAndPlatforms) {
    EXPECT_EQ(ModelOfPlatform("PZ640K", "430 - 450 MHz"), "PZ640K");
    EXPECT_EQ(ModelOfPlatform("PZ640 ", "136 - 174 MHz"), "PZ-R70");
    EXPECT_EQ(ModelOfPlatform("PZ640K", "244 - 247.9875 MHz"), "PZ-R915K");
    EXPECT_EQ(ModelOfPlatform("LN640K", "400 - 470 MHz"), "LN640K");
    EXPECT_EQ(PlatformOfModel("PZ-R915K"), "PZ640K");
    // A platform name given as a model comes back unchanged, and trailing blanks in a model name
    // are ignored.
    EXPECT_EQ(PlatformOfModel("PZ640"), "PZ640");
    EXPECT_EQ(PlatformOfModel("PZ-R30  "), "PZ640");
}

TEST(Catalogue, ModelDialogLists) {
    EXPECT_EQ(ModelListFor("PZ-R30K"), (std::vector<std::string>{"PZ-R30K", "PZ-R70K", "PZ-R55K", "PZ-R915K"}));
    EXPECT_EQ(ModelListFor("PZ640").size(), 10u);
    EXPECT_EQ(BandListFor("PZ-R915K"), (std::vector<std::string>{"245 - 245.9875 MHz", "244 - 247.9875 MHz"}));
    EXPECT_EQ(BandListFor("PZ640").size(), 19u);
    EXPECT_EQ(BandListFor("PZ-R70"), std::vector<std::string>{"136 - 174 MHz"});
}

TEST(ModelBand, TheThreePlacesAreSetTogether) {
    Document doc;
    SetModelBand(doc, "PZ640K", "430 - 450 MHz");
    EXPECT_EQ(FieldValue(doc.CodePlug.ModelInfo.Platform), "PZ640K");
    EXPECT_EQ(doc.CodePlug.ModelInfo.BandCode, BandCodeOf("430 - 450 MHz"));
    EXPECT_EQ(doc.Info.InfoPlatform, "PZ640K");
    EXPECT_EQ(doc.Info.BandCode, doc.CodePlug.ModelInfo.BandCode);
    EXPECT_EQ(doc.band.BandLow, 430.0);
    EXPECT_EQ(doc.band.BandHigh, 450.0);

    // A record read from a file or a radio brings the band along.
    SetField(doc.CodePlug.ModelInfo.Platform, "PZ640");
    doc.CodePlug.ModelInfo.BandCode = 24;
    ModelBandFromRecord(doc);
    EXPECT_EQ(doc.band.PlatformName, "PZ640");
    EXPECT_EQ(doc.band.BandText, "245 - 245.9875 MHz");
    EXPECT_EQ(doc.band.BandLow, 245.0);
    EXPECT_EQ(doc.Info.InfoPlatform, "PZ640");
    EXPECT_EQ(doc.Info.BandCode, 24);
}
