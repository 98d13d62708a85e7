# The folders of client/ are layers, and so is the updater's folder beside
# it (updater/ and updater/widgets/). Each entry names a layer and the layers
# its files include (itself always allowed): exactly the edges the code uses,
# which the layer check holds the table to. Logic layers never see a widget
# or Qt Gui header; "*/widgets" layers hold the views and dialogs of the
# logic beside them; shell/ is the top and wires everything together.
set(TAVRIN_LAYERS
  "base:"
  "settings:base"
  "database:base"
  "gateway:base"
  "notify:base"
  "contacts:base,settings,database"
  "lists:base,database,contacts"
  "transfer:base,database,contacts"
  "history:settings"
  "update:base,gateway"
  "messaging:base,settings,gateway,contacts"
  "base/widgets:"
  "settings/widgets:base/widgets,settings"
  "notify/widgets:notify"
  "contacts/widgets:base,base/widgets,database,contacts"
  "messaging/widgets:base,base/widgets,contacts,messaging"
  "lists/widgets:base,base/widgets,lists"
  "update/widgets:"
  "transfer/widgets:base/widgets,contacts,transfer"
  "updater:base,settings,update"
  "updater/widgets:base,settings,updater"
  "shell:base,base/widgets,settings,database,gateway,notify,contacts,lists,history,update,messaging,settings/widgets,notify/widgets,contacts/widgets,messaging/widgets,lists/widgets,update/widgets,transfer,transfer/widgets"
)
set(TAVRIN_LOGIC_LAYERS base settings database gateway notify contacts lists transfer history update messaging updater)
