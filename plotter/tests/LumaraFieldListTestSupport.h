#pragma once
// A record's field list checked field by field, for the plotter's records whose fields are declared
// once: from the record's defaults, changing each field makes the record unequal, changes exactly
// the checksums the field enters, is copied by the list, and survives a store in the folder the
// list writes, read back from its binary and its XML form, and an empty folder loads the default
// back. The list is not trusted alone: every key in the folder the record's own save wrote must
// belong to a field.

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_FieldList.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSink.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace lumara_test {

template <class R>
void ExpectEveryFieldSeenCopiedAndStored(const KV_FieldList<R> &fields, const KV_RegistryFolder &written) {
    const KV_UID documentType(KV_String("0012-0000-0000-0000-0000-0000-0000-0002"));
    const R defaults;
    EXPECT_GT(written.GetNumItems(), 0) << "the record's save wrote nothing";
    for (auto keys = written.GetKeys(); keys.IsValid(); keys.Increment())
        EXPECT_NE(fields.FindField(keys.Value()), nullptr)
            << keys.Value().GetCharPtr() << " is stored but belongs to no field";
    for (int32_t i = 0; i < fields.GetNumFields(); ++i) {
        const KV_Field<R> &field = fields.GetField(i);
        const std::string key = field.GetKey().GetCharPtr();
        R changed;
        ASSERT_TRUE(field.ChangeToOther(changed)) << key;
        EXPECT_FALSE(changed == defaults) << key;
        for (KV_FieldChecksum checksum :
             {KV_FieldChecksum_Undo, KV_FieldChecksum_List, KV_FieldChecksum_Full})
            EXPECT_EQ(fields.GetChecksum(changed, checksum) != fields.GetChecksum(defaults, checksum),
                      field.GetInfo().Enters(checksum))
                << key << " checksum " << int(checksum);
        R copy;
        fields.Copy(copy, changed);
        EXPECT_TRUE(copy == changed) << key;

        KV_RegistryFolder folder;
        fields.Save(changed, &folder);
        KV_RegistryFolder binary;
        binary.ReadFromString(folder.WriteToString());
        KV_String text;
        KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(text), folder, "Options",
                                             documentType);
        KV_RegistryFolder xml;
        KVXREG_LoadFolderFromStringInXMLFormat(text, xml, "Options", documentType);
        for (auto [form, stored] : {std::pair{"binary", &binary}, std::pair{"XML", &xml}}) {
            R loaded;
            fields.Load(loaded, stored);
            EXPECT_TRUE(loaded == changed) << key << " " << form;
        }
        // Missing keys load the defaults.
        KV_RegistryFolder empty;
        fields.Load(changed, &empty);
        EXPECT_TRUE(changed == defaults) << key;
    }
}

} // namespace lumara_test
