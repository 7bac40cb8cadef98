#pragma once
// The "Default Datum" page of the application options dialog registers itself when its unit is
// initialized. A program that offers it refers to this anchor, so that the unit is linked in.
int *KVGISxKVF_DefaultDatumPage_LinkAnchorReference();
