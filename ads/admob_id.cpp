/*
 * Describes the id record to the reflection registry field by field, pairing each text name with a
 * member pointer so that scene configuration can fill the record by name.
 */
#include "ads/admob_id.hpp"

#include "engine/runtime/reflection.hpp"

void registerAdmobIdTypes() {
    // The strings are the names configuration uses, so renaming a member in C++ alone leaves
    // scenes working, while changing a string cuts off the values stored under it. A field added
    // to the struct stays unknown to the registry until it gets a line here.
    engine::registerRecord<AdmobId>("AdmobId")
        .field("ADMOB_APP_ID", &AdmobId::ADMOB_APP_ID)
        .field("Top_Allow", &AdmobId::Top_Allow)
        .field("ADMOB_BANNER_AD_ID_Top", &AdmobId::ADMOB_BANNER_AD_ID_Top)
        .field("MedBan_Allow", &AdmobId::MedBan_Allow)
        .field("ADMOB_MEDIUMBANNER_AD_ID", &AdmobId::ADMOB_MEDIUMBANNER_AD_ID)
        .field("Small_CR_Allow", &AdmobId::Small_CR_Allow)
        .field("ADMOB_BANNER_AD_ID_Small_CR", &AdmobId::ADMOB_BANNER_AD_ID_Small_CR)
        .field("Bottom_Allow", &AdmobId::Bottom_Allow)
        .field("ADMOB_BANNER_AD_ID_Bottom", &AdmobId::ADMOB_BANNER_AD_ID_Bottom)
        .field("Appopen_Allow", &AdmobId::Appopen_Allow)
        .field("Appopen_Allow_1_Id", &AdmobId::Appopen_Allow_1_Id)
        .field("Appopen_Allow_3_Id", &AdmobId::Appopen_Allow_3_Id)
        .field("ADMOB_APP_OPEN_AD_ID", &AdmobId::ADMOB_APP_OPEN_AD_ID)
        .field("Int_Allow", &AdmobId::Int_Allow)
        .field("ADMOB_INTERTITIAL_AD_ID", &AdmobId::ADMOB_INTERTITIAL_AD_ID)
        .field("Rew_Allow", &AdmobId::Rew_Allow)
        .field("ADMOB_REWARDED_AD_ID", &AdmobId::ADMOB_REWARDED_AD_ID);
}
