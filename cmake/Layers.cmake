# The folders of client/ are layers. Each entry names a layer and the layers
# its files may include (itself always included). Logic layers never see a
# widget header; "*/widgets" layers hold the views and dialogs of the logic
# beside them; shell/ is the top and wires everything together.
set(TAVRIN_LAYERS
  "base:"
  "settings:base"
  "database:base"
  "gateway:base"
  "notify:base"
  "contacts:base,settings,database"
  "lists:base,settings,database,contacts"
  "history:base,settings,contacts"
  "update:base,settings,gateway"
  "messaging:base,settings,gateway,contacts,history,update"
  "base/widgets:base"
  "notify/widgets:base,base/widgets,notify"
  "contacts/widgets:base,base/widgets,settings,database,contacts"
  "messaging/widgets:base,base/widgets,settings,gateway,contacts,messaging"
  "lists/widgets:base,base/widgets,settings,database,contacts,lists"
  "shell:base,base/widgets,settings,database,gateway,notify,contacts,lists,history,update,messaging,notify/widgets,contacts/widgets,messaging/widgets,lists/widgets"
)
set(TAVRIN_LOGIC_LAYERS base settings database gateway notify contacts lists history update messaging)
