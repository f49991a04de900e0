<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name></name>
<message id="AbstractNameAndAvatarViewController.ChangeNameAlertMessage"><source>Your name will also change for users who have previously received your contact and have not renamed it.</source><translation>Ваше имя также изменится у пользователей, которые ранее получили ваш контакт и не переименовали его.</translation></message>
<message id="AbstractNameAndAvatarViewController.ChangeNameAlertTitle"><source>Are you sure you want to change your name?</source><translation>Вы уверены, что хотите изменить имя?</translation></message>
<message id="AbstractNameAndAvatarViewController.publicNameHint"><source>The name will be available to all users who received your contact</source><translation>Имя будет доступно всем пользователям, получившим ваш контакт</translation></message>
<message id="ActiveCallIndicator.AcceptCall"><source>Accept</source><translation>Принять</translation></message>
<message id="AddContactPopup.AlreadyInContactsList"><source>This contact is already exists in your contact list:</source><translation>Этот контакт уже есть в вашем списке контактов:</translation></message>
<message id="AddContactPopup.Error.InvalidLink"><source>Incorrect link</source><translation>Неверная ссылка</translation></message>
<message id="AddContactPopup.Hint"><source>Get a link from your contact and paste it into the form below</source><translation>Получите ссылку у своего контакта и вставьте её в поле ниже</translation></message>
<message id="AddContactPopup.LinkTextField.Placeholder"><source>Insert link</source><translation>Вставьте ссылку</translation></message>
<message id="AddContactPopup.Title"><source>Add contact</source><translation>Добавить контакт</translation></message>
<message id="AppMainController.Alert.Message.ContactImportURL"><source>Do you want to add contact from url?</source><translation>Добавить контакт по ссылке?</translation></message>
<message id="AppMainController.Alert.Title.ContactImportURL"><source>Import contact</source><translation>Импорт контакта</translation></message>
<message id="AppMainController.UnknownContact"><source>Unknown contact</source><translation>Неизвестный контакт</translation></message>
<message id="AppUpdate.Notification.Button"><source>Go to update</source><translation>Перейти к обновлению</translation></message>
<message id="AppUpdate.Notification.Title"><source>A new version of the app is available</source><translation>Доступна новая версия приложения</translation></message>
<message id="AppUpdateDialog.CancelDownloading"><source>Do you really want to cancel the update download?</source><translation>Вы действительно хотите отменить загрузку обновления?</translation></message>
<message id="AppUpdateDialog.RestartApp"><source>The application will restart to complete the update</source><translation>Приложение перезапустится, чтобы завершить обновление</translation></message>
<message id="AppUpdateDialog.RestartApp.RestartButton"><source>Restart</source><translation>Перезапустить</translation></message>
<message id="AppUpdatePage.CheckUpdate.Button"><source>Check for available updates</source><translation>Проверить наличие обновлений</translation></message>
<message id="AppUpdatePage.CheckUpdate.LastVersion"><source>You have the latest version of Vorlane installed</source><translation>У вас установлена последняя версия Vorlane</translation></message>
<message id="AppUpdatePage.CheckUpdate.Titile"><source>AVAILABLE UPDATES</source><translation>ДОСТУПНЫЕ ОБНОВЛЕНИЯ</translation></message>
<message id="AppUpdatePage.Downloading.Hint"><source>Please do not close the application</source><translation>Пожалуйста, не закрывайте приложение</translation></message>
<message id="AppUpdatePage.Downloading.Title"><source>Downloading the update...</source><translation>Загрузка обновления...</translation></message>
<message id="AppUpdatePage.DownloadingError.ButtonRetry"><source>Try again</source><translation>Повторить</translation></message>
<message id="AppUpdatePage.DownloadingError.Hint"><source>Please check your internet connection and try again</source><translation>Проверьте подключение к интернету и повторите попытку</translation></message>
<message id="AppUpdatePage.DownloadingError.Title"><source>Download Error</source><translation>Ошибка загрузки</translation></message>
<message id="AppUpdatePage.NewVersion.Button"><source>Download Update</source><translation>Загрузить обновление</translation></message>
<message id="AppUpdatePage.NewVersion.Hint"><source>Your version is out of date. Update to the latest version of the app to access new features and improvements</source><translation>Ваша версия устарела. Обновите приложение до последней версии, чтобы получить новые функции и улучшения</translation></message>
<message id="AppUpdatePage.NewVersion.InfoTitle"><source>Update information:</source><translation>Информация об обновлении:</translation></message>
<message id="AppUpdatePage.NewVersion.InfoVersion"><source>Version:</source><translation>Версия:</translation></message>
<message id="AppUpdatePage.NewVersion.Title"><source>A new version of the app is available</source><translation>Доступна новая версия приложения</translation></message>
<message id="AppUpdatePage.Preparing"><source>Preparing update...</source><translation>Подготовка обновления...</translation></message>
<message id="AppUpdatePage.Title"><source>Updates</source><translation>Обновления</translation></message>
<message id="AppUpdatePage.UpdateReady.Button"><source>Update Vorlane</source><translation>Обновить Vorlane</translation></message>
<message id="AppUpdatePage.UpdateReady.Hint"><source>Click the button below to update the app</source><translation>Нажмите кнопку ниже, чтобы обновить приложение</translation></message>
<message id="AppUpdatePage.UpdateReady.InfoTitle"><source>Update Information:</source><translation>Информация об обновлении:</translation></message>
<message id="AppUpdatePage.UpdateReady.Title"><source>The new version of the app is ready to be installed</source><translation>Новая версия приложения готова к установке</translation></message>
<message id="AppUpdatePage.UpdateReady.Version"><source>Version:</source><translation>Версия:</translation></message>
<message id="Attachment.Type.Contact"><source>Contact</source><translation type="unfinished">Контакт</translation></message>
<message id="AttachmentDropArea.Hint"><source>Drag and drop an attachment here to send it</source><translation>Перетащите сюда вложение, чтобы отправить его</translation></message>
<message id="AttachmentsPreviewPopup.Title"><source>Attachments</source><translation>Вложения</translation></message>
<message id="AttachmentsWarning.TooBigAttachment.Description"><source>Maximum allowed attachment size: %@ GB</source><translation>Максимальный размер вложения: %@ ГБ</translation></message>
<message id="AttachmentsWarning.TooBigAttachment.Hint"><source>Click «Skip» to continue sending without this attachment</source><translation>Нажмите «Пропустить», чтобы отправить без этого вложения</translation></message>
<message id="AttachmentsWarning.TooBigAttachment.ResendHint"><source>Select smaller attachments and retry sending</source><translation>Выберите вложения поменьше и отправьте снова</translation></message>
<message id="AttachmentsWarning.TooBigAttachment.Title"><source>Attachment size limit exceeded</source><translation>Превышен размер вложения</translation></message>
<message id="AttachmentsWarning.TooManyAttachments.Description"><source>Maximum number of attachments: %@</source><translation>Максимум вложений: %@</translation></message>
<message id="AttachmentsWarning.TooManyAttachments.Hint"><source>Only the first %@ attachments will be uploaded. Please upload the remaining attachments separately</source><translation>Будут загружены только первые %@ вложений. Остальные загрузите отдельно</translation></message>
<message id="AttachmentsWarning.TooManyAttachments.Title"><source>Attachment limit exceeded</source><translation>Превышено число вложений</translation></message>
<message id="AuthPage.FaqLink"><source>Open the FAQ here</source><translation type="unfinished"></translation></message>
<message id="AuthPage.LogInButton"><source>Enter the application</source><translation type="unfinished"></translation></message>
<message id="AuthPage.LogInToAnotherAccountButton"><source>Sign in to another account</source><translation type="unfinished">Войти в другой аккаунт</translation></message>
<message id="AuthPage.PasswortField.Title"><source>Password for the application</source><translation type="unfinished"></translation></message>
<message id="AuthPage.ProblemsHint"><source>Having problems?</source><translation type="unfinished"></translation></message>
<message id="AuthProgressPage.AccessCheckLabel"><source>Access check</source><translation type="unfinished"></translation></message>
<message id="AuthProgressPage.AuthFailedLabel"><source>Error</source><translation type="unfinished">Ошибка</translation></message>
<message id="AuthProgressPage.FaqLink"><source>Open the FAQ here</source><translation type="unfinished"></translation></message>
<message id="AuthProgressPage.ProblemsHint"><source>Having problems?</source><translation type="unfinished"></translation></message>
<message id="BetaPopup.Message"><source>Your feedback is very important to us as we strive to create the most convenient and high-quality product possible. Our team continues to work on the app to ensure it meets your expectations and needs.\n \n If you have any questions about Vorlane app, ideas or suggestions, please share them in the %@. We appreciate your feedback.\n \n Best Regards, the Vorlane team.</source><translation>Ваше мнение очень важно для нас: мы стремимся сделать продукт максимально удобным и качественным. Наша команда продолжает работать над приложением, чтобы оно отвечало вашим ожиданиям и потребностям.\n \n Если у вас есть вопросы о приложении Vorlane, идеи или предложения, поделитесь ими в %@. Мы ценим ваши отзывы.\n \n С уважением, команда Vorlane.</translation></message>
<message id="BetaPopup.MessageLink"><source>support chat</source><translation>чате поддержки</translation></message>
<message id="BetaPopup.Title"><source>Welcome to Vorlane</source><translation>Добро пожаловать в Vorlane</translation></message>
<message id="BubbleChatCell.forwardPlacehodler"><source>Forwarded message</source><translation>Пересланное сообщение</translation></message>
<message id="Button.Back"><source>Back</source><translation>Назад</translation></message>
<message id="Button.Cancel"><source>Cancel</source><translation>Отмена</translation></message>
<message id="Button.Create"><source>Create</source><translation>Создать</translation></message>
<message id="Button.EditShort"><source>Edit</source><translation>Изм.</translation></message>
<message id="CallAlreadyActive.Tooltip"><source>End the active call to make a new one</source><translation>Завершите текущий звонок, чтобы начать новый</translation></message>
<message id="CallDuration.Hourse"><source>h</source><translation type="unfinished"></translation></message>
<message id="CallDuration.Minutes"><source>min</source><translation type="unfinished"></translation></message>
<message id="CallDuration.Seconds"><source>sec</source><translation type="unfinished"></translation></message>
<message id="CallListViewController.Title"><source>Calls</source><translation>Звонки</translation></message>
<message id="CallType.Cancelled"><source>Cancelled</source><translation type="unfinished"></translation></message>
<message id="CallType.ConferenceEnded"><source>Conference</source><translation>Конференция</translation></message>
<message id="CallType.Incoming"><source>Incoming</source><translation>Входящий</translation></message>
<message id="CallType.Missed"><source>Missed</source><translation type="unfinished">Пропущенные</translation></message>
<message id="CallType.NoAnswer"><source>No answer</source><translation>Нет ответа</translation></message>
<message id="CallType.Outgoing"><source>Outgoing</source><translation>Исходящий</translation></message>
<message id="CallTypeWithDuration.Conference"><source>Conference (%@)</source><translation type="unfinished"></translation></message>
<message id="CallTypeWithDuration.Incoming"><source>Incoming (%@)</source><translation type="unfinished"></translation></message>
<message id="CallTypeWithDuration.Outgoing"><source>Outgoing (%@)</source><translation type="unfinished"></translation></message>
<message id="CallWindow.CallEndedLabel.BusyText"><source>User is busy</source><translation>Абонент занят</translation></message>
<message id="CallWindow.CallEndedLabel.DeclinedText"><source>Call ended</source><translation>Звонок завершён</translation></message>
<message id="CallWindow.CallEndedLabel.RejectedText"><source>Call declined</source><translation>Звонок отклонён</translation></message>
<message id="CallWindow.CameraOff"><source>Camera off</source><translation>Выключить камеру</translation></message>
<message id="CallWindow.CameraOn"><source>Camera on</source><translation>Включить камеру</translation></message>
<message id="CallWindow.ComingSoon.Tooltip"><source>This feature will be available in the next updates</source><translation>Эта функция появится в следующих обновлениях</translation></message>
<message id="CallWindow.DeviceNotification.DefaultDeviceName"><source>Default Device</source><translation>Устройство по умолчанию</translation></message>
<message id="CallWindow.DeviceNotification.MicrophoneChanged"><source>Your microphone switched to %1</source><translation>Микрофон переключён на %1</translation></message>
<message id="CallWindow.DeviceNotification.SpeakerChanged"><source>Your speaker switched to %1</source><translation>Динамик переключён на %1</translation></message>
<message id="CallWindow.HangUp"><source>Hang up</source><translation>Завершить</translation></message>
<message id="CallWindow.Mute"><source>Mute</source><translation>Выключить микрофон</translation></message>
<message id="CallWindow.NewGroupName"><source>Group %1</source><translation>Группа %1</translation></message>
<message id="CallWindow.ParallelCall.ToolTip"><source>After answering the new incoming call, the active call will be ended.</source><translation>Если вы ответите на новый звонок, текущий звонок завершится.</translation></message>
<message id="CallWindow.Unmute"><source>Unmute</source><translation>Включить микрофон</translation></message>
<message id="CallsPage.AllCallsTab.Title"><source>All</source><translation>Все</translation></message>
<message id="CallsPage.MissedCallsTab.Title"><source>Missed</source><translation>Пропущенные</translation></message>
<message id="CallsPage.PlaceholderText"><source>To create a personal or group call, tap the “Create call” icon at the top of the screen</source><translation>Чтобы начать личный или групповой звонок, нажмите значок «Создать звонок» вверху экрана</translation></message>
<message id="CallsTab.RemoveCallsButton"><source>Delete (%@)</source><translation>Удалить (%@)</translation></message>
<message id="CentralPage.FirendInviteLabel"><source>Invite a friend</source><translation>Пригласить друга</translation></message>
<message id="CentralPage.FirendRequestsLabel"><source>Friend requests</source><translation>Запросы в друзья</translation></message>
<message id="CentralPage.MyContact.description"><source>Your quick way to add friends</source><translation>Быстрый способ добавить друзей</translation></message>
<message id="CentralPage.VorlaneNews"><source>Vorlane News</source><translation>Новости Vorlane</translation></message>
<message id="Chat.Draft"><source>Draft</source><translation type="unfinished"></translation></message>
<message id="Chat.Favorite"><source>Favorites</source><translation>Избранное</translation></message>
<message id="ChatAreaFooter.Attach"><source>Attach</source><translation>Прикрепить</translation></message>
<message id="ChatAreaFooter.Send"><source>Send</source><translation>Отправить</translation></message>
<message id="ChatAreaHeader.JoinConference.ButtonText"><source>Join</source><translation>Присоединиться</translation></message>
<message id="ChatComposer.EnterMessage"><source>Enter message...</source><translation>Введите сообщение...</translation></message>
<message id="ChatFriendRequestBanner.acceptFriendDescription"><source>Confirm to continue messaging</source><translation>Подтвердите, чтобы продолжить переписку</translation></message>
<message id="ChatFriendRequestBanner.addToFriendsDescription"><source>Add %@ to your contacts to continue communication</source><translation>Добавьте %@ в контакты, чтобы продолжить общение</translation></message>
<message id="ChatFriendRequestBanner.cancelFriendsRequestDescription"><source>Wait for confirmation</source><translation>Дождитесь подтверждения</translation></message>
<message id="ChatFriendRequestBanner.title"><source>Can't send messages</source><translation>Нельзя отправлять сообщения</translation></message>
<message id="ChatListViewController.Alert.Message.CleanAllPeer"><source>Сlear chat history for everyone</source><translation type="unfinished"></translation></message>
<message id="ChatListViewController.Alert.Message.OwnerDeleteGroupAction"><source>You are the only person in the group. Chat will be deleted and all messages and files will be irretrievably lost</source><translation>Вы единственный участник группы. Чат будет удалён, а все сообщения и файлы будут безвозвратно потеряны</translation></message>
<message id="ChatListViewController.Alert.Message.OwnerLeaveGroupAction"><source>You must transfer ownership to another member before you can leave</source><translation>Прежде чем выйти, передайте права владельца другому участнику</translation></message>
<message id="ChatListViewController.Alert.Title.DeleteChat"><source>Remove chat?</source><translation>Удалить чат?</translation></message>
<message id="ChatListViewController.Alert.Title.DeleteFavoritesAction"><source>Clear chat history?</source><translation type="unfinished"></translation></message>
<message id="ChatListViewController.Alert.Title.LeaveGroupAction"><source>Leave group?</source><translation>Выйти из группы?</translation></message>
<message id="ChatListViewController.Alert.Title.OwnerLeaveGroupAction"><source>You are the owner of the group</source><translation>Вы владелец группы</translation></message>
<message id="ChatListViewController.SupportNameVorlane"><source>Vorlane Support</source><translation>Поддержка Vorlane</translation></message>
<message id="ChatListViewController.SwipeMenu.DeleteAllPeerAction"><source>Delete for all</source><translation>Удалить у всех</translation></message>
<message id="ChatListViewController.SwipeMenu.DeleteFavoritesAction"><source>Clean</source><translation type="unfinished"></translation></message>
<message id="ChatListViewController.SwipeMenu.Mute"><source>Mute</source><translation type="unfinished">Выключить микрофон</translation></message>
<message id="ChatListViewController.SwipeMenu.Unmute"><source>Unmute</source><translation type="unfinished">Включить микрофон</translation></message>
<message id="ChatListViewController.Title"><source>Chats</source><translation type="unfinished">Чаты</translation></message>
<message id="ChatMultiDeleteCell.group"><source>group</source><translation>группа</translation></message>
<message id="ChatNavigationTitleView.Online"><source>online</source><translation>в сети</translation></message>
<message id="ChatPage.ChatAreaHeader.GroupOnlineCount.Label"><source>online: %1</source><translation>в сети: %1</translation></message>
<message id="ChatPage.EmptyList.Placeholder.Description"><source>Begin conversation</source><translation>Начните общение</translation></message>
<message id="ChatPage.EmptyList.Placeholder.Title"><source>No messages</source><translation>Нет сообщений</translation></message>
<message id="ChatPage.MultiSelect.MessageCount"><source>Messages selected: %@</source><translation>Выбрано сообщений: %@</translation></message>
<message id="ChatPage.MultiSelect.MessageCount.Short"><source>Selected: %@</source><translation>Выбрано: %@</translation></message>
<message id="ChatPage.SupportLogsConfirmPopup.Message"><source>Make sure you describe the problem in the chat, this will help us fix it faster</source><translation>Опишите проблему в чате, так мы исправим её быстрее</translation></message>
<message id="ChatPage.SupportLogsConfirmPopup.Title"><source>Send technical information to Vorlane Support?</source><translation>Отправить техническую информацию в поддержку Vorlane?</translation></message>
<message id="ChatPage.UnreadMessages.HeaderText"><source>Unread messages</source><translation>Непрочитанные сообщения</translation></message>
<message id="ChatViewController.Alert.Message.AttachDownloadUnreachable.Message"><source>Ask the user to send it again</source><translation type="unfinished"></translation></message>
<message id="ChatViewController.Alert.Message.AttachDownloadUnreachable.Title"><source>This attachment is no longer available</source><translation type="unfinished"></translation></message>
<message id="ChatViewController.Alert.Message.DeleteMessage"><source>Delete message</source><translation>Удалить сообщение</translation></message>
<message id="ChatViewController.Copy"><source>Copy</source><translation>Копировать</translation></message>
<message id="ChatViewController.CopySelected"><source>Copy selected</source><translation>Копировать выделенное</translation></message>
<message id="ChatViewController.Delete"><source>Delete</source><translation>Удалить</translation></message>
<message id="ChatViewController.Edit"><source>Edit</source><translation>Редактировать</translation></message>
<message id="ChatViewController.ExpireMessageStatusPart"><source>Del.:</source><translation>Удал.:</translation></message>
<message id="ChatViewController.More"><source>Select</source><translation>Выбрать</translation></message>
<message id="ChatViewController.Reply"><source>Reply</source><translation>Ответить</translation></message>
<message id="ChatViewController.ScreenshotMessage"><source>I made a screenshot</source><translation>Я сделал(а) скриншот</translation></message>
<message id="ChatViewController.Share"><source>Forward</source><translation>Переслать</translation></message>
<message id="ChatViewController.StatusEdited"><source>edited</source><translation>изменено</translation></message>
<message id="ChatViewController.StatusText.delivered"><source>Delivered</source><translation>Доставлено</translation></message>
<message id="ChatViewController.StatusText.read"><source>Viewed</source><translation>Просмотрено</translation></message>
<message id="ChatViewController.StatusText.sending"><source>Sending</source><translation>Отправляется</translation></message>
<message id="ChatViewController.StatusText.sent"><source>Sent</source><translation>Отправлено</translation></message>
<message id="ChatViewController.silent"><source>Send without sound</source><translation>Отправить без звука</translation></message>
<message id="ChatsPage.Section.Chats"><source>Chats</source><translation type="unfinished">Чаты</translation></message>
<message id="ChatsPage.Section.HiddenChats"><source>Hidden Chats</source><translation type="unfinished"></translation></message>
<message id="ChatsTab.Chat.GroupChatSender.CurrentUser"><source>You</source><translation type="unfinished"></translation></message>
<message id="ChatsTab.ChatPage.AttachmentsMenu.Contact"><source>Contacts</source><translation type="unfinished">Контакты</translation></message>
<message id="ChatsTab.ChatPage.AttachmentsMenu.Documents"><source>Files</source><translation>Файлы</translation></message>
<message id="ChatsTab.ChatPage.AttachmentsMenu.PhotoAndVideo"><source>Gallery</source><translation>Галерея</translation></message>
<message id="ChatsTab.ChatPage.ImageMenu.Save"><source>Save</source><translation>Сохранить</translation></message>
<message id="ChatsTab.ChatPage.UnsupportedMessage.Hint"><source>This format will be available in future versions</source><translation>Этот формат будет доступен в следующих версиях</translation></message>
<message id="ChatsTab.ChatPage.UnsupportedMessage.Info"><source>Message format is not supported by the current version of Vorlane</source><translation>Формат сообщения не поддерживается этой версией Vorlane</translation></message>
<message id="ChatsTab.EmptyChatPage.HintTitle"><source>Choose who you would like to write to</source><translation>Выберите, кому вы хотите написать</translation></message>
<message id="ConferenceCallMessage.Title"><source>Conference ended</source><translation>Конференция завершена</translation></message>
<message id="ConfirmCallDialog.CallButton"><source>Call</source><translation>Позвонить</translation></message>
<message id="ConfirmCallDialog.Title"><source>Call %@?</source><translation>Позвонить %@?</translation></message>
<message id="ConnectionStatus.Connected"><source>Connected</source><translation>Подключено</translation></message>
<message id="ConnectionStatus.Connecting"><source>Connecting</source><translation>Подключение</translation></message>
<message id="ConnectionStatus.Loading"><source>Loading</source><translation>Загрузка</translation></message>
<message id="ConnectionStatus.Waiting"><source>Waiting for network</source><translation>Ожидание сети</translation></message>
<message id="ContactAddingHint.FirstStep"><source>Request a link to the contact from your conversation partner</source><translation>Попросите у собеседника ссылку на контакт</translation></message>
<message id="ContactAddingHint.SecondStep.PartOne"><source>Tap the icon</source><translation>Нажмите на значок</translation></message>
<message id="ContactAddingHint.SecondStep.PartTwo"><source>and paste the link</source><translation>и вставьте ссылку</translation></message>
<message id="ContactAddingHint.Title"><source>To add a new contact:</source><translation>Чтобы добавить новый контакт:</translation></message>
<message id="ContactAddingViewController.Alert.Message.ErrorAddSelf"><source>You are not able to add yourself to contacts</source><translation>Нельзя добавить себя в контакты</translation></message>
<message id="ContactHintViewController.open"><source>Open</source><translation>Открыть</translation></message>
<message id="ContactList.createGroupChat"><source>Create a group chat</source><translation>Создать групповой чат</translation></message>
<message id="ContactList.groupChatMembersSelectTitle"><source>Group chat</source><translation>Групповой чат</translation></message>
<message id="ContactList.members"><source>Members</source><translation>Участники</translation></message>
<message id="ContactListViewController.Cap.TitleInSearch"><source>No matches found for this</source><translation>Ничего не найдено</translation></message>
<message id="ContactListViewController.Title"><source>Contacts</source><translation>Контакты</translation></message>
<message id="ContactSettingsViewController.Alert.Action.BlockContact.Cancel"><source>Cancel</source><translation>Отмена</translation></message>
<message id="ContactSettingsViewController.Alert.Action.BlockContact.Yes"><source>Yes</source><translation>Да</translation></message>
<message id="ContactSettingsViewController.Alert.Button.TransferOwnership"><source>Transfer</source><translation>Передать</translation></message>
<message id="ContactSettingsViewController.Alert.Message.BlockContact"><source>This user will no longer be able to call you, send you messages or add you to group chats</source><translation>Этот пользователь больше не сможет звонить вам, писать вам и добавлять вас в групповые чаты</translation></message>
<message id="ContactSettingsViewController.Alert.Message.TransferOwnership"><source>You will no longer have access to group management - including deleting members and the group</source><translation>Вы потеряете доступ к управлению группой, в том числе к удалению участников и группы</translation></message>
<message id="ContactSettingsViewController.Alert.Title.BlockContact"><source>Block %@?</source><translation>Заблокировать %@?</translation></message>
<message id="ContactSettingsViewController.Alert.Title.TransferOwnership"><source>Transfer owner rights to %@ ?</source><translation>Передать права владельца %@ ?</translation></message>
<message id="ContactsPage.Section.Contacts"><source>Contacts</source><translation>Контакты</translation></message>
<message id="ContactsPage.Section.HiddenContacts"><source>Hidden Contacts</source><translation>Скрытые контакты</translation></message>
<message id="ContactsPage.SortingMenu.Date"><source>By activity time</source><translation>По времени активности</translation></message>
<message id="ContactsPage.SortingMenu.Name"><source>By name</source><translation>По имени</translation></message>
<message id="ContactsTab.ContactPage.ClearChat"><source>Clear chat</source><translation>Очистить чат</translation></message>
<message id="ContactsTab.ContactPage.DeleteContactClearChat"><source>Delete contact and chat</source><translation>Удалить контакт и чат</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.Company"><source>Organization</source><translation>Организация</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.CompanyPlaceholder"><source>Enter the place of work</source><translation>Введите место работы</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.Name"><source>Name</source><translation>Имя</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.NamePlaceholder"><source>Enter the name</source><translation>Введите имя</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.Position"><source>Position</source><translation>Должность</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.PositionPlaceholder"><source>Enter the position</source><translation>Введите должность</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.ReturnContactDetailsMessage"><source>The original data specified by the user will be restored</source><translation>Будут восстановлены исходные данные, указанные пользователем</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.ReturnContactDetailsTitle"><source>Restore original contact data</source><translation>Восстановить исходные данные контакта</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.ReturnPhoto"><source>Restore original contact’s photo</source><translation>Восстановить исходное фото контакта</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.SetupPhoto"><source>Set a photo for a contact</source><translation>Установить фото для контакта</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.SetupPhotoDescription"><source>You can replace the contact's photo. It will only be visible to you</source><translation>Вы можете заменить фото контакта. Его будете видеть только вы</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.Title"><source>Change contact details</source><translation>Изменить данные контакта</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.ViewPhoto"><source>View contact's photo</source><translation>Посмотреть фото контакта</translation></message>
<message id="ContactsTab.ContactPage.GoToChat"><source>chat</source><translation>чат</translation></message>
<message id="ContactsTab.ContactPage.HideChat"><source>Hide chat</source><translation>Скрыть чат</translation></message>
<message id="ContactsTab.ContactPage.LockChat"><source>Set a PIN for chat</source><translation>Установить PIN-код для чата</translation></message>
<message id="ContactsTab.ContactPage.ShareContact"><source>share</source><translation>поделиться</translation></message>
<message id="ContactsTab.ContactPage.ShareContactMenu.ViaLink"><source>Via link</source><translation>По ссылке</translation></message>
<message id="ContactsTab.ContactPage.ShowChat"><source>Show chat</source><translation>Показать чат</translation></message>
<message id="ContactsTab.ContactPage.Sound"><source>sound</source><translation>звук</translation></message>
<message id="ContactsTab.ContactPage.Title"><source>Contact details</source><translation>Сведения о контакте</translation></message>
<message id="ContactsTab.ContactPage.UnlockChat"><source>Unset a PIN for chat</source><translation>Снять PIN-код с чата</translation></message>
<message id="ContactsTab.ContactPage.VideoCall"><source>video</source><translation>видео</translation></message>
<message id="ContactsTab.ContactPage.VoiceCall"><source>call</source><translation>звонок</translation></message>
<message id="ContactsTab.ContactsPage.PopupMenu.ClearPIN"><source>Clear PIN</source><translation>Убрать PIN-код</translation></message>
<message id="ContactsTab.ContactsPage.PopupMenu.HideChat"><source>Hide</source><translation>Скрыть</translation></message>
<message id="ContactsTab.ContactsPage.PopupMenu.SetPIN"><source>Set a PIN</source><translation>Установить PIN-код</translation></message>
<message id="ContactsTab.ContactsPage.PopupMenu.ShowChat"><source>Show</source><translation>Показать</translation></message>
<message id="ContactsTab.EmptyContactsListPlaceholder"><source>You don't have any contacts yet</source><translation>У вас пока нет контактов</translation></message>
<message id="CreateCallPage.Title"><source>New call</source><translation>Новый звонок</translation></message>
<message id="CreateGroupCallPage.AudioCallButton"><source>Audiocall</source><translation>Аудиозвонок</translation></message>
<message id="CreateGroupCallPage.Subtitle.FirstStep"><source>Selected: %@</source><translation>Выбрано: %@</translation></message>
<message id="CreateGroupCallPage.Subtitle.SecondStep"><source>Participants: %@</source><translation>Участники: %@</translation></message>
<message id="CreateGroupCallPage.Title"><source>Conference call</source><translation>Конференция</translation></message>
<message id="CreateGroupCallPage.VideoCallButton"><source>Videocall</source><translation>Видеозвонок</translation></message>
<message id="CropEditor.CancelButton"><source>Cancel</source><translation>Отмена</translation></message>
<message id="CropEditor.OkButton"><source>Ok</source><translation>Ок</translation></message>
<message id="Defaults.GroupRoleOwner"><source>owner</source><translation>владелец</translation></message>
<message id="Defaults.MyContactName"><source>My contact</source><translation>Мой контакт</translation></message>
<message id="DesignSettings.Block"><source>Block</source><translation>Заблокировать</translation></message>
<message id="DesignSettings.Unblock"><source>Unblock</source><translation>Разблокировать</translation></message>
<message id="DesignSettings.transferGroupOwnership"><source>Transfer owner rights</source><translation>Передать права владельца</translation></message>
<message id="DesignSettings.transferGroupOwnershipDesc"><source>Select the member to whom you want to transfer ownership</source><translation>Выберите участника, которому хотите передать права владельца</translation></message>
<message id="DocumentsTableViewDataSource.Alert.Message.Error"><source>An error occurred while adding the contact</source><translation>Не удалось добавить контакт</translation></message>
<message id="EditPopup.ChangePhotoButton"><source>Edit photo</source><translation>Изменить фото</translation></message>
<message id="EditPopup.DeleteAvatarButton"><source>Delete photo</source><translation>Удалить фото</translation></message>
<message id="EditPopup.DeleteAvatarWarning"><source>Are you sure you want to permanently delete your photo?</source><translation>Вы уверены, что хотите навсегда удалить фото?</translation></message>
<message id="EditPopup.PictureError"><source>This picture could not be read. Choose another one.</source><translation>Не удалось прочитать это изображение. Выберите другое.</translation></message>
<message id="EditPopup.SaveButton"><source>Save</source><translation>Сохранить</translation></message>
<message id="EditPopup.Warning.EmptyFiled"><source>Required field</source><translation>Обязательное поле</translation></message>
<message id="FavoritesChat.Placeholder.Hint"><source>Forward important messages from chats so you can easily access them anytime</source><translation>Пересылайте сюда важные сообщения из чатов, чтобы они всегда были под рукой</translation></message>
<message id="FavoritesChat.Placeholder.Snack"><source>Saved to Favorites</source><translation>Сохранено в Избранное</translation></message>
<message id="FavoritesChat.Placeholder.Title"><source>You don't have any favorite messages yet</source><translation>У вас пока нет избранных сообщений</translation></message>
<message id="FavoritesPage.EditPopup.ChatName"><source>Chat name</source><translation type="unfinished"></translation></message>
<message id="ForwardMessage.From"><source>From %@</source><translation>От %@</translation></message>
<message id="ForwardMessage.Title"><source>Forward messages: %@</source><translation>Переслать сообщения: %@</translation></message>
<message id="ForwardSenderVisibility.Hint"><source>Sender name(s) removed</source><translation>Имена отправителей скрыты</translation></message>
<message id="ForwardSenderVisibilityMenu.Hide"><source>Hide sender name(s)</source><translation>Скрыть имя отправителя</translation></message>
<message id="ForwardSenderVisibilityMenu.Show"><source>Show sender name(s)</source><translation>Показать имя отправителя</translation></message>
<message id="ForwardedMessage.ShowOriginal.Error"><source>Original message deleted</source><translation>Исходное сообщение удалено</translation></message>
<message id="FriendMessageComposerView.messageFor"><source>Message for %@</source><translation>Сообщение для %@</translation></message>
<message id="FriendRequest.AddToContacts.Description"><source>To continue, user must accept your contact request</source><translation>Чтобы продолжить, пользователь должен принять ваш запрос</translation></message>
<message id="FriendRequest.AddToContacts.Title"><source>Add to contacts</source><translation>Добавить в контакты</translation></message>
<message id="FriendRequest.AlertRejected.Title"><source>Decline request from %@?</source><translation>Отклонить запрос от %@?</translation></message>
<message id="FriendRequest.IncomingRequest.MessageTitle"><source>Message from %@</source><translation>Сообщение от %@</translation></message>
<message id="FriendRequest.IncomingRequest.RejectedDescription"><source>Declined requests can be accepted anytime later</source><translation>Отклонённые запросы можно принять позже</translation></message>
<message id="FriendRequest.IncomingRequest.RejectedTitle"><source>Request previously declined</source><translation>Запрос ранее отклонён</translation></message>
<message id="FriendRequest.IncomingRequest.Title"><source>%@ wants to add you as a contact</source><translation>%@ хочет добавить вас в контакты</translation></message>
<message id="FriendRequest.Message.Accepted"><source>%@ added to contacts</source><translation>%@ добавлен в контакты</translation></message>
<message id="FriendRequest.OutgoingRequest.Title"><source>Send a contact request?</source><translation>Отправить запрос на добавление?</translation></message>
<message id="FriendRequest.OutgoungRequest.RejectedDescription"><source>%@ declined your contact request</source><translation>%@ отклонил(а) ваш запрос</translation></message>
<message id="FriendRequest.UndoRejected.Label"><source>Request declined</source><translation>Запрос отклонён</translation></message>
<message id="FriendRequestController.cancelRequest"><source>Cancel request</source><translation>Отменить запрос</translation></message>
<message id="FriendRequestController.contactRequesCancelledDescription"><source>%@ declined request</source><translation>%@ отклонил(а) запрос</translation></message>
<message id="FriendRequestController.contactRequestApprovedDescription"><source>If %@ accepts your request, you'll be added to their contact list. After that you can start communication</source><translation>Если %@ примет ваш запрос, вы будете добавлены в список контактов. После этого можно начать общение</translation></message>
<message id="FriendRequestController.requestCancelled"><source>Request declined</source><translation>Запрос отклонён</translation></message>
<message id="FriendRequestController.requestSent"><source>Request sent</source><translation>Запрос отправлен</translation></message>
<message id="FriendRequestList.Placeholder.Outgoing.Message"><source>After you send a contact request, it will appear here</source><translation>Отправленный запрос на добавление появится здесь</translation></message>
<message id="FriendRequestList.Placeholder.Outgoing.Title"><source>No sent requests</source><translation>Нет отправленных запросов</translation></message>
<message id="FriendRequestList.Placeholder.Pending.Message"><source>You have no contact requests yet. Once you receive them, they'll appear here</source><translation>У вас пока нет запросов на добавление. Когда они придут, они появятся здесь</translation></message>
<message id="FriendRequestList.Placeholder.Rejected.Message"><source>After you decline a request, it will appear here</source><translation>Отклонённый запрос появится здесь</translation></message>
<message id="FriendRequestList.Placeholder.Rejected.Title"><source>No declined requests</source><translation>Нет отклонённых запросов</translation></message>
<message id="FriendRequestList.Rejected.Tip"><source>Here you can find the requests you've declined</source><translation>Здесь собраны запросы, которые вы отклонили</translation></message>
<message id="FriendRequestList.TabName.Requests"><source>Requests</source><translation>Запросы</translation></message>
<message id="FriendWarning.Generic.Description"><source>Can't call until user accepts</source><translation>Позвонить можно после того, как пользователь примет запрос</translation></message>
<message id="FriendWarning.Generic.Title"><source>The user hasn’t accepted the contact request</source><translation>Пользователь не принял запрос на добавление</translation></message>
<message id="FriendWarning.Incoming.Description"><source>You can’t make a call until you accept the contact request</source><translation>Вы не можете позвонить, пока не примете запрос на добавление</translation></message>
<message id="FriendWarning.Incoming.Title"><source>Confirm contact request</source><translation>Подтвердите запрос на добавление</translation></message>
<message id="GroupCall.Participants.AddParticipants"><source>Choose who you want to add</source><translation>Выберите, кого добавить</translation></message>
<message id="GroupCall.Participants.Connected"><source>Connected</source><translation type="unfinished">Подключено</translation></message>
<message id="GroupCall.Participants.NotConnected"><source>Not connected</source><translation>Не подключены</translation></message>
<message id="GroupCall.WaitingForParticipants"><source>Waiting for members</source><translation>Ожидание участников</translation></message>
<message id="GroupCallSettingsViewController.AddNewMember"><source>Add member</source><translation>Добавить участника</translation></message>
<message id="GroupChatCreate.titleFieldPlaceholder"><source>Group chat name</source><translation>Название группового чата</translation></message>
<message id="GroupChatSettingsViewController.Alert.Button.LeaveGroupAction"><source>Leave</source><translation>Выйти</translation></message>
<message id="GroupChatSettingsViewController.Alert.Description.DeleteGroup"><source>The chat will be deleted from all users. All messages and data will be irretrievably lost</source><translation type="unfinished"></translation></message>
<message id="GroupChatSettingsViewController.Alert.Message.LeaveGroupAction"><source>The chat will be removed from your device</source><translation>Чат будет удалён с вашего устройства</translation></message>
<message id="GroupChatSettingsViewController.Alert.Title.DeleteGroup"><source>Are you sure you want to delete the group?</source><translation type="unfinished"></translation></message>
<message id="GroupChatSettingsViewController.Alert.Title.DeleteUser"><source>Delete user?</source><translation>Удалить пользователя?</translation></message>
<message id="GroupChatSettingsViewController.ListView.Section.Users"><source>Not added as a contact</source><translation>Не добавлен в контакты</translation></message>
<message id="GroupChatSettingsViewController.SwipeMenu.DeleteAllGroupAction"><source>Delete group</source><translation>Удалить группу</translation></message>
<message id="GroupChatSettingsViewController.SwipeMenu.Leave"><source>Leave</source><translation>Выйти</translation></message>
<message id="GroupChatSettingsViewController.SwipeMenu.LeaveGroupAction"><source>Leave group</source><translation>Выйти из группы</translation></message>
<message id="GroupMemberChangeInfo.invite"><source>%@ added %@</source><translation>%@ добавил %@</translation></message>
<message id="GroupMemberChangeInfo.leave"><source>%@ left the group</source><translation>%@ покинул группу</translation></message>
<message id="GroupMemberChangeInfo.remove"><source>%@ removed %@</source><translation>%@ удалил %@</translation></message>
<message id="GroupMemberChangeInfo.transferOwnership"><source>%@ is now a group owner</source><translation>%@ теперь владелец группы</translation></message>
<message id="HardUpdateDialog.CloseButton"><source>Close the app</source><translation>Закрыть приложение</translation></message>
<message id="HardUpdateDialog.CurrentVersion"><source>Your version:</source><translation>Ваша версия:</translation></message>
<message id="HardUpdateDialog.DownloadingError.CloseButton"><source>Close application</source><translation>Закрыть приложение</translation></message>
<message id="HardUpdateDialog.DownloadingError.RetryButton"><source>Try again</source><translation>Повторить</translation></message>
<message id="HardUpdateDialog.DownloadingHint"><source>Please do not close the application until the file download is complete. The application will restart after the download</source><translation>Не закрывайте приложение, пока файл не загрузится. После загрузки приложение перезапустится</translation></message>
<message id="HardUpdateDialog.Hint"><source>Install the latest version to continue working</source><translation>Установите последнюю версию, чтобы продолжить работу</translation></message>
<message id="HardUpdateDialog.InstallButton"><source>Install</source><translation>Установить</translation></message>
<message id="HardUpdateDialog.LatestVersion"><source>Latest Version:</source><translation>Последняя версия:</translation></message>
<message id="HardUpdateDialog.Title"><source>Your version of the app is outdated and no longer supported</source><translation>Ваша версия приложения устарела и больше не поддерживается</translation></message>
<message id="HideChatMessage.ChatHidden"><source>Chat was hidden</source><translation type="unfinished"></translation></message>
<message id="HideChatMessage.ChatNotHidden"><source>Chat is no longer hidden</source><translation type="unfinished"></translation></message>
<message id="HideChatMessage.PasswordSet"><source>Hiding password was set</source><translation type="unfinished"></translation></message>
<message id="HideEntryPopup.ContinueButton"><source>Continue</source><translation type="unfinished">Продолжить</translation></message>
<message id="HideEntryPopup.EnterCurrentPinDescription"><source>Enter the current password to change it</source><translation type="unfinished"></translation></message>
<message id="HideEntryPopup.EnterPinDescription"><source>Enter password using for hiding contacts and chats</source><translation type="unfinished"></translation></message>
<message id="HideEntryPopup.EnterPinError"><source>Incorrect PIN</source><translation type="unfinished"></translation></message>
<message id="HideEntryPopup.EnterPinTitle"><source>Enter password for hiding</source><translation type="unfinished"></translation></message>
<message id="HideEntryPopup.OnlyDigitsDescription"><source>Only digits</source><translation type="unfinished"></translation></message>
<message id="HideEntryPopup.PasswordInformationText"><source>After you set a password, enter it in the search box of the chat or contact list to display hidden chats and contacts</source><translation type="unfinished"></translation></message>
<message id="HideEntryPopup.PasswordLabel"><source>Password</source><translation type="unfinished"></translation></message>
<message id="HideEntryPopup.PasswordStrength4Digits"><source>4 digits</source><translation type="unfinished"></translation></message>
<message id="HideEntryPopup.PasswordStrength6Digits"><source>6 digits</source><translation type="unfinished"></translation></message>
<message id="HideEntryPopup.PasswordStrengthText"><source>Custom</source><translation type="unfinished"></translation></message>
<message id="HideEntryPopup.RepeatPinError"><source>Passwords does not match</source><translation type="unfinished"></translation></message>
<message id="HideEntryPopup.RepeatPinTitle"><source>Repeat the password</source><translation type="unfinished"></translation></message>
<message id="HideEntryPopup.SetPinButton"><source>Turn Hiding Passcode On</source><translation type="unfinished">Включить код скрытия</translation></message>
<message id="HideEntryPopup.SetPinTitle"><source>Contacts and chats hiding passcode</source><translation type="unfinished"></translation></message>
<message id="HostsSettingsViewController.Buttons.Default"><source>Default</source><translation>По умолчанию</translation></message>
<message id="ImportContactViewController.Alert.Message.YourContact"><source>You can’t add yourself in contacts!</source><translation>Нельзя добавить себя в контакты!</translation></message>
<message id="Invitation.LanguageButton"><source>Invitation language</source><translation>Язык приглашения</translation></message>
<message id="Invitation.LanguageTitle"><source>Invitation language</source><translation>Язык приглашения</translation></message>
<message id="Invitation.Message"><source>Hello!\n\n%@ invites you to join Vorlane - a completely anonymous messenger that works by invitation only!\n\nIt doesn't use your mobile number or email, never collects your personal data, and stores chat history only on your device.\nYou are invisible to everyone until you invite and approve a contact.\n\nTo start our communication, please follow the instructions below:\n\n 1.Install Vorlane:\n\niOS: https://apps.apple.com/app/vorlane/id6450000000\n\nAndroid:\n\nhttps://play.google.com/store/apps/details?id=dwel.vorlane\n\nOther: https://vorlane.app/install\n\nAfter installation, return to this invitation and proceed to step 2.\n\n2. Add %@ as a contact:\n\n%@\n\nAdditional information:\nhttps://vorlane.app</source><translation>Привет!\n\n%@ приглашает вас в Vorlane - полностью анонимный мессенджер, который работает только по приглашениям!\n\nОн не использует ваш номер телефона или почту, никогда не собирает ваши личные данные и хранит историю переписки только на вашем устройстве.\nВас никто не видит, пока вы сами не пригласите и не подтвердите контакт.\n\nЧтобы начать общение, выполните следующие шаги:\n\n 1.Установите Vorlane:\n\niOS: https://apps.apple.com/app/vorlane/id6450000000\n\nAndroid:\n\nhttps://play.google.com/store/apps/details?id=dwel.vorlane\n\nДругие: https://vorlane.app/install\n\nПосле установки вернитесь к этому приглашению и перейдите к шагу 2.\n\n2. Добавьте %@ в контакты:\n\n%@\n\nДополнительная информация:\nhttps://vorlane.app</translation></message>
<message id="Invitation.PreviewTitle"><source>Invitation preview</source><translation>Предпросмотр приглашения</translation></message>
<message id="Invitation.Title"><source>Invitation</source><translation>Приглашение</translation></message>
<message id="LanguageSettingsViewController.ar_subtitle"><source>اللغة العربية</source><translation>اللغة العربية</translation></message>
<message id="LanguageSettingsViewController.ar_title"><source>Arabic</source><translation>Арабский</translation></message>
<message id="LanguageSettingsViewController.en_subtitle"><source>English</source><translation>English</translation></message>
<message id="LanguageSettingsViewController.en_title"><source>English</source><translation>Английский</translation></message>
<message id="LanguageSettingsViewController.ru_subtitle"><source>Русский</source><translation>Русский</translation></message>
<message id="LanguageSettingsViewController.ru_title"><source>Russian</source><translation>Русский</translation></message>
<message id="LanguageSettingsViewController.system_subtitle"><source>System language settings</source><translation>Язык системы</translation></message>
<message id="LanguageSettingsViewController.system_title"><source>System language</source><translation>Системный язык</translation></message>
<message id="LanguageSettingsViewController.title"><source>Language</source><translation>Язык</translation></message>
<message id="LastSeenLabel.Date"><source>last seen %1</source><translation>был(а) в сети %1</translation></message>
<message id="LastSeenLabel.Hours"><source>last seen %1 hours ago</source><translation>был(а) в сети %1 ч. назад</translation></message>
<message id="LastSeenLabel.LongTimeAgo"><source>Last seen a long time ago</source><translation>Был(а) в сети давно</translation></message>
<message id="LastSeenLabel.Minutes"><source>last seen %1 min. ago</source><translation>был(а) в сети %1 мин. назад</translation></message>
<message id="LastSeenLabel.Weekday1"><source>last seen monday, %1</source><translation>был(а) в сети в понедельник, %1</translation></message>
<message id="LastSeenLabel.Weekday2"><source>last seen tuesday, %1</source><translation>был(а) в сети во вторник, %1</translation></message>
<message id="LastSeenLabel.Weekday3"><source>last seen wednesday, %1</source><translation>был(а) в сети в среду, %1</translation></message>
<message id="LastSeenLabel.Weekday4"><source>last seen thursday, %1</source><translation>был(а) в сети в четверг, %1</translation></message>
<message id="LastSeenLabel.Weekday5"><source>last seen friday, %1</source><translation>был(а) в сети в пятницу, %1</translation></message>
<message id="LastSeenLabel.Weekday6"><source>last seen saturday, %1</source><translation>был(а) в сети в субботу, %1</translation></message>
<message id="LastSeenLabel.Weekday7"><source>last seen sunday, %1</source><translation>был(а) в сети в воскресенье, %1</translation></message>
<message id="LastSeenLabel.Yesterday"><source>last seen yesterday, %1</source><translation>был(а) в сети вчера, %1</translation></message>
<message id="LinkPage.FaqLink"><source>Open the FAQ here</source><translation type="unfinished"></translation></message>
<message id="LinkPage.FirstStep.Hint"><source>If there is no Vorlane on the phone</source><translation type="unfinished"></translation></message>
<message id="LinkPage.FirstStep.Link"><source>download it here</source><translation type="unfinished"></translation></message>
<message id="LinkPage.FirstStep.Title"><source>Open Vorlane on your phone</source><translation type="unfinished">Откройте Vorlane на телефоне</translation></message>
<message id="LinkPage.ProblemsHint"><source>Having problems?</source><translation type="unfinished"></translation></message>
<message id="LinkPage.QrCodeUpdateIntervalLabel"><source>Update in</source><translation type="unfinished"></translation></message>
<message id="LinkPage.SecondStep.DevicesMenu"><source>Devices</source><translation type="unfinished">Устройства</translation></message>
<message id="LinkPage.SecondStep.LinkDevice"><source>Connect the device</source><translation type="unfinished"></translation></message>
<message id="LinkPage.SecondStep.SettingsMenu"><source>Settings</source><translation type="unfinished">Настройки</translation></message>
<message id="LinkPage.SecondStep.Title"><source>Go to</source><translation type="unfinished">Перейдите в</translation></message>
<message id="LinkPage.ThirdStep.Title"><source>Point your phone camera at this screen and scan the QR code</source><translation type="unfinished"></translation></message>
<message id="MainTabBarController.calls"><source>Calls</source><translation>Звонки</translation></message>
<message id="MainTabBarController.myContact"><source>My Contact</source><translation>Мой контакт</translation></message>
<message id="MainTabBarController.tabChats"><source>Chats</source><translation>Чаты</translation></message>
<message id="MainTabBarController.tabContacts"><source>Contacts</source><translation>Контакты</translation></message>
<message id="MainTabBarController.tabMain"><source>Home</source><translation>Главная</translation></message>
<message id="MainTabBarController.tabSettings"><source>Settings</source><translation>Настройки</translation></message>
<message id="MainWindow.Title"><source>Vorlane</source><translation type="unfinished"></translation></message>
<message id="MediaMessage.Processing"><source>Processing</source><translation>Обработка</translation></message>
<message id="Message.madeScreenshot"><source>made a screenshot</source><translation>сделал(а) скриншот</translation></message>
<message id="MessageFieldMenu.Copy"><source>Copy</source><translation>Копировать</translation></message>
<message id="MessageFieldMenu.Cut"><source>Cut</source><translation>Вырезать</translation></message>
<message id="MessageFieldMenu.Delete"><source>Delete</source><translation>Удалить</translation></message>
<message id="MessageFieldMenu.Paste"><source>Paste</source><translation>Вставить</translation></message>
<message id="MessageFieldMenu.SelectAll"><source>Select all</source><translation>Выделить всё</translation></message>
<message id="MessageInfoViewController.More"><source>More</source><translation>Ещё</translation></message>
<message id="MessageSearch.Messages"><source>Messages</source><translation type="unfinished"></translation></message>
<message id="MessageSearch.NoFiles"><source>No files</source><translation type="unfinished"></translation></message>
<message id="MessageSearch.NoLinks"><source>No links</source><translation type="unfinished"></translation></message>
<message id="MessageSearch.NoMedia"><source>No media</source><translation type="unfinished"></translation></message>
<message id="MessageSearch.NoMessages"><source>No messages</source><translation type="unfinished">Нет сообщений</translation></message>
<message id="MessageSearch.NoResults"><source>No results</source><translation type="unfinished"></translation></message>
<message id="MessageSearch.TabBar.Chats"><source>Chats</source><translation type="unfinished">Чаты</translation></message>
<message id="MessageSearch.TabBar.Files"><source>Files</source><translation type="unfinished">Файлы</translation></message>
<message id="MessageSearch.TabBar.Links"><source>Links</source><translation type="unfinished"></translation></message>
<message id="MessageSearch.TabBar.Media"><source>Media</source><translation type="unfinished"></translation></message>
<message id="NaturalFormatter.Today"><source>Today</source><translation>Сегодня</translation></message>
<message id="NaturalFormatter.Yesterday"><source>Yesterday</source><translation type="unfinished"></translation></message>
<message id="NewCallMenu.NewCallButton"><source>Create a personal call</source><translation>Личный звонок</translation></message>
<message id="NewCallMenu.NewGroupCallButton"><source>Create conference call</source><translation>Конференция</translation></message>
<message id="Notification.NewMessage"><source>New message</source><translation>Новое сообщение</translation></message>
<message id="NotificationPermissionAlertCell.description"><source>Notifications are disabled. You might miss an important call or message. Enable it in your device's system settings</source><translation>Уведомления отключены. Вы можете пропустить важный звонок или сообщение. Включите их в системных настройках рабочего стола</translation></message>
<message id="NotificationPermissionAlertCell.title"><source>Enable notifications</source><translation>Включите уведомления</translation></message>
<message id="NotificationsPermissionPopup.Button.Settings"><source>Go to Settings</source><translation>Открыть настройки</translation></message>
<message id="NotificationsPermissionPopup.Calls"><source>Call notifications</source><translation>Уведомления о звонках</translation></message>
<message id="NotificationsPermissionPopup.Footer"><source>Go to your device's system settings to enable notifications</source><translation>Откройте системные настройки рабочего стола, чтобы включить уведомления</translation></message>
<message id="NotificationsPermissionPopup.Invites"><source>Group chat invite notifications</source><translation>Уведомления о приглашениях в групповые чаты</translation></message>
<message id="NotificationsPermissionPopup.Messages"><source>Message notifications</source><translation>Уведомления о сообщениях</translation></message>
<message id="NotificationsPermissionPopup.Subtitle"><source>Allow Vorlane to send you notifications so you don't miss important events</source><translation>Разрешите Vorlane присылать уведомления, чтобы не пропускать важные события</translation></message>
<message id="NotificationsPermissionPopup.Title"><source>Enable notifications for Vorlane</source><translation>Включите уведомления для Vorlane</translation></message>
<message id="OldSystemVersionPopup.Hint"><source>To update Vorlane requires</source><translation>Для обновления Vorlane требуется</translation></message>
<message id="OldSystemVersionPopup.Hint.HigherVersion"><source>or higher</source><translation>или новее</translation></message>
<message id="OldSystemVersionPopup.Title"><source>Your operating system version is no longer supported</source><translation>Версия вашей операционной системы больше не поддерживается</translation></message>
<message id="Onboarding.NewFeature.Title"><source>New Vorlane feature</source><translation>Новая функция Vorlane</translation></message>
<message id="Onboarding.PremiumHQ.DefaultQuality.Description"><source>Default</source><translation>По умолчанию</translation></message>
<message id="Onboarding.PremiumHQ.DefaultQuality.Title"><source>Compressed quality</source><translation>Сжатое качество</translation></message>
<message id="Onboarding.PremiumHQ.Description"><source>You can now choose the quality of photos and videos. Tap the HQ quality button to switch modes.</source><translation>Теперь можно выбрать качество фото и видео. Нажмите кнопку HQ, чтобы переключить режим.</translation></message>
<message id="Onboarding.PremiumHQ.HighQuality.Title"><source>Original quality</source><translation>Исходное качество</translation></message>
<message id="OpenLocationDialog.Hint"><source>Geolocation will be opened in the default browser</source><translation>Геопозиция откроется в браузере по умолчанию</translation></message>
<message id="OpenLocationDialog.Title"><source>Open geolocation in browser?</source><translation>Открыть геопозицию в браузере?</translation></message>
<message id="Page.BetaButton"><source>About the beta</source><translation>О бета-версии</translation></message>
<message id="PasswordField.WrongPasswordLabel"><source>Wrong password</source><translation>Неверный пароль</translation></message>
<message id="PinEntryPopup.ClearPinDescription"><source>Enter PIN to remove protection</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.ClearPinTitle"><source>Chat protected with PIN</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.DeleteConversationCancelButton"><source>Cancel</source><translation type="unfinished">Отмена</translation></message>
<message id="PinEntryPopup.DeleteConversationDeleteButton"><source>Delete</source><translation type="unfinished">Удалить</translation></message>
<message id="PinEntryPopup.DeleteConversationDescription"><source>Delete conversation to clear PIN</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.DeleteConversationEnsureDescription"><source>Converstation cannot be restored after removal</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.DeleteConversationEnsureTitle"><source>Are you sure you want to delete conversation?</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.DeleteConversationError"><source>The conversation could not be deleted</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.DeleteConversationTitle"><source>Delete converstaion?</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.EnterPinDescription"><source>Enter PIN to open chat</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.EnterPinError"><source>Incorrect PIN</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.EnterPinTitle"><source>Chat protected with PIN</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.ForgotPinButton"><source>Forgot PIN</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.RepeatPinDescription"><source>Please repeat PIN</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.RepeatPinError"><source>PIN codes does not match</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.RepeatPinTitle"><source>Repeat PIN</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.SetPinDescription"><source>PIN to unlock chat</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.SetPinTitle"><source>Set PIN for chat</source><translation type="unfinished"></translation></message>
<message id="RemoveCallsDialog.Subtitle.Plural"><source>Call records will be deleted only for you</source><translation>Записи о звонках будут удалены только у вас</translation></message>
<message id="RemoveCallsDialog.Subtitle.Singular"><source>Call record will be deleted only for you</source><translation>Запись о звонке будет удалена только у вас</translation></message>
<message id="RemoveCallsDialog.Title.Plural"><source>Delete all calls?</source><translation>Удалить все звонки?</translation></message>
<message id="RemoveCallsDialog.Title.Singular"><source>Delete call?</source><translation>Удалить звонок?</translation></message>
<message id="ReplyView.Audio"><source>Audio</source><translation>Аудио</translation></message>
<message id="ReplyView.Call"><source>Call</source><translation>Звонок</translation></message>
<message id="ReplyView.Contact"><source>Contact</source><translation>Контакт</translation></message>
<message id="ReplyView.Document"><source>File</source><translation>Файл</translation></message>
<message id="ReplyView.Location"><source>Location</source><translation>Местоположение</translation></message>
<message id="ReplyView.Photo"><source>Photo</source><translation>Фото</translation></message>
<message id="ReplyView.Unsupported"><source>Not supported</source><translation>Не поддерживается</translation></message>
<message id="ReplyView.Video"><source>Video</source><translation>Видео</translation></message>
<message id="ReplyView.VoiceMessage"><source>Voice Message</source><translation>Голосовое сообщение</translation></message>
<message id="RequestPermissionPopup.Hint"><source>Open System Preferences to provide access</source><translation>Откройте системные настройки, чтобы предоставить доступ</translation></message>
<message id="RequestPermissionPopup.OpenSettingsButton"><source>Settings</source><translation>Настройки</translation></message>
<message id="RequestPermissionPopup.Title.Camera"><source>Vorlane needs camera access so that you can make video calls</source><translation>Vorlane нужен доступ к камере, чтобы вы могли совершать видеозвонки</translation></message>
<message id="RequestPermissionPopup.Title.Microphone"><source>Vorlane needs microphone access so that you can make calls</source><translation>Vorlane нужен доступ к микрофону, чтобы вы могли совершать звонки</translation></message>
<message id="SearhField.Placeholder"><source>What do you want to find?</source><translation type="unfinished"></translation></message>
<message id="SelectForwadReceiverPopup.Title"><source>Forward to chat...</source><translation>Переслать в чат...</translation></message>
<message id="ServerSettingsPopup.InvalidAddress"><source>An http or https address</source><translation>Адрес http или https</translation></message>
<message id="ServerSettingsPopup.Title"><source>Server settings</source><translation>Настройки сервера</translation></message>
<message id="SettignsTab.AppearancePage.ThemeMenu.DarkTheme"><source>Dark theme</source><translation>Тёмная тема</translation></message>
<message id="SettignsTab.AppearancePage.ThemeMenu.Title"><source>APP THEME</source><translation>ТЕМА ПРИЛОЖЕНИЯ</translation></message>
<message id="SettignsTab.AppearancePage.Title"><source>Personalisation</source><translation>Персонализация</translation></message>
<message id="SettingTab.MyProfilePage.Title"><source>My profile</source><translation>Мой профиль</translation></message>
<message id="SettingsPage.AppUpdate"><source>Updates</source><translation>Обновления</translation></message>
<message id="SettingsTab.AutoLockPage.Interval.FiveMinutes"><source>5 minutes</source><translation>5 минут</translation></message>
<message id="SettingsTab.AutoLockPage.Interval.Never"><source>Never</source><translation>Никогда</translation></message>
<message id="SettingsTab.AutoLockPage.Interval.OneMinute"><source>1 minute</source><translation>1 минута</translation></message>
<message id="SettingsTab.AutoLockPage.Interval.TenMinutes"><source>10 minutes</source><translation>10 минут</translation></message>
<message id="SettingsTab.AutoLockPage.IntervalMenu.Hint"><source>LOCK APPLICATION AFTER INACTIVITY FOR</source><translation>БЛОКИРОВАТЬ ПРИЛОЖЕНИЕ ПРИ БЕЗДЕЙСТВИИ В ТЕЧЕНИЕ</translation></message>
<message id="SettingsTab.AutoLockPage.Title"><source>Auto-lock</source><translation>Автоблокировка</translation></message>
<message id="SettingsTab.AutoLogoutPage.Interval.FiveMinutes"><source>5 minutes</source><translation>5 минут</translation></message>
<message id="SettingsTab.AutoLogoutPage.Interval.Never"><source>Never</source><translation>Никогда</translation></message>
<message id="SettingsTab.AutoLogoutPage.Interval.OneMinute"><source>1 minute</source><translation>1 минута</translation></message>
<message id="SettingsTab.AutoLogoutPage.Interval.TenMinutes"><source>10 minutes</source><translation>10 минут</translation></message>
<message id="SettingsTab.AutoLogoutPage.IntervalMenu.Hint"><source>AUTOMATICALLY LOGOUT AFTER</source><translation>АВТОМАТИЧЕСКИ ВЫХОДИТЬ ЧЕРЕЗ</translation></message>
<message id="SettingsTab.AutoLogoutPage.Title"><source>Auto-logout from profile</source><translation>Автовыход из профиля</translation></message>
<message id="SettingsTab.MyProfile.EditPopup.Company"><source>Organization</source><translation>Организация</translation></message>
<message id="SettingsTab.MyProfile.EditPopup.CompanyPlaceholder"><source>Place of work</source><translation>Место работы</translation></message>
<message id="SettingsTab.MyProfile.EditPopup.Name"><source>Name</source><translation>Имя</translation></message>
<message id="SettingsTab.MyProfile.EditPopup.NamePlaceholder"><source>Your name</source><translation>Ваше имя</translation></message>
<message id="SettingsTab.MyProfile.EditPopup.Position"><source>Position</source><translation>Должность</translation></message>
<message id="SettingsTab.MyProfile.EditPopup.PositionPlaceholder"><source>Your position</source><translation>Ваша должность</translation></message>
<message id="SettingsTab.MyProfile.EditPopup.Title"><source>Change the data</source><translation>Изменить данные</translation></message>
<message id="SettingsTab.MyProfilePage.LogOut"><source>Log out of profile</source><translation>Выйти из профиля</translation></message>
<message id="SettingsTab.MyProfilePage.LogOutConfirmDialog.DescriptionText"><source>Logging out will delete all data within the app on that device. Your data on your mobile device remains unchanged</source><translation>При выходе будут удалены все данные приложения на этом устройстве. Ваши данные на мобильном устройстве останутся без изменений</translation></message>
<message id="SettingsTab.MyProfilePage.LogOutConfirmDialog.Logout.ButtonText"><source>Log out</source><translation>Выйти</translation></message>
<message id="SettingsTab.MyProfilePage.LogOutConfirmDialog.TitleText"><source>Do you really want to log out of your profile?</source><translation>Вы действительно хотите выйти из профиля?</translation></message>
<message id="SettingsTab.MyProfilePage.ShareMyContactCard.CopyLink"><source>Copy link</source><translation>Копировать ссылку</translation></message>
<message id="SettingsTab.MyProfilePage.ShareMyContactCard.Hint"><source>INVITATION LINK</source><translation>ССЫЛКА-ПРИГЛАШЕНИЕ</translation></message>
<message id="SettingsTab.MyProfilePage.ShareMyContactCard.Instruction"><source>Copy the link and send it to the person you want to create a contact with, then wait for your invitation to be accepted.</source><translation>Скопируйте ссылку и отправьте её человеку, с которым хотите создать контакт, затем дождитесь, пока приглашение примут.</translation></message>
<message id="SettingsTab.MyProfilePage.ShareMyContactCard.InviteButton"><source>Send invitation</source><translation>Отправить приглашение</translation></message>
<message id="SettingsTab.MyProfilePage.ShareMyContactCard.Title"><source>Link to your contact</source><translation>Ссылка на ваш контакт</translation></message>
<message id="SettingsTab.NotificationsPage.CallsPage.HiddenAppMenu.Sound"><source>Ring sound</source><translation>Звук вызова</translation></message>
<message id="SettingsTab.NotificationsPage.CallsPage.HiddenAppMenu.Title"><source>NOTIFICATIONS IN THE CLOSED APP</source><translation>УВЕДОМЛЕНИЯ В ЗАКРЫТОМ ПРИЛОЖЕНИИ</translation></message>
<message id="SettingsTab.NotificationsPage.CallsPage.OpenedAppMenu.Sound"><source>Ring sound</source><translation>Звук вызова</translation></message>
<message id="SettingsTab.NotificationsPage.CallsPage.OpenedAppMenu.Title"><source>NOTIFICATIONS IN THE OPENED APP</source><translation>УВЕДОМЛЕНИЯ В ОТКРЫТОМ ПРИЛОЖЕНИИ</translation></message>
<message id="SettingsTab.NotificationsPage.CallsPage.Title"><source>Calls</source><translation>Звонки</translation></message>
<message id="SettingsTab.NotificationsPage.EnableNotifications"><source>Allow notifications</source><translation>Разрешить уведомления</translation></message>
<message id="SettingsTab.NotificationsPage.GroupChatsPage.HiddenAppMenu.ShowText"><source>Show message text</source><translation>Показывать текст сообщения</translation></message>
<message id="SettingsTab.NotificationsPage.GroupChatsPage.HiddenAppMenu.Sound"><source>Message sound</source><translation>Звук сообщения</translation></message>
<message id="SettingsTab.NotificationsPage.GroupChatsPage.HiddenAppMenu.Title"><source>NOTIFICATIONS IN THE CLOSED APP</source><translation>УВЕДОМЛЕНИЯ В ЗАКРЫТОМ ПРИЛОЖЕНИИ</translation></message>
<message id="SettingsTab.NotificationsPage.GroupChatsPage.OpenedAppMenu.ShowText"><source>Show message text</source><translation>Показывать текст сообщения</translation></message>
<message id="SettingsTab.NotificationsPage.GroupChatsPage.OpenedAppMenu.Sound"><source>Message sound</source><translation>Звук сообщения</translation></message>
<message id="SettingsTab.NotificationsPage.GroupChatsPage.OpenedAppMenu.Title"><source>NOTIFICATIONS IN THE OPENED APP</source><translation>УВЕДОМЛЕНИЯ В ОТКРЫТОМ ПРИЛОЖЕНИИ</translation></message>
<message id="SettingsTab.NotificationsPage.GroupChatsPage.Title"><source>Group chats</source><translation>Групповые чаты</translation></message>
<message id="SettingsTab.NotificationsPage.PrivateChatsPage.HiddenAppMenu.Sound"><source>Message sound</source><translation>Звук сообщения</translation></message>
<message id="SettingsTab.NotificationsPage.PrivateChatsPage.HiddenAppMenu.Title"><source>NOTIFICATIONS IN THE CLOSED APP</source><translation>УВЕДОМЛЕНИЯ В ЗАКРЫТОМ ПРИЛОЖЕНИИ</translation></message>
<message id="SettingsTab.NotificationsPage.PrivateChatsPage.OpenedAppMenu.ShowText"><source>Show message text</source><translation>Показывать текст сообщения</translation></message>
<message id="SettingsTab.NotificationsPage.PrivateChatsPage.OpenedAppMenu.Sound"><source>Message sound</source><translation>Звук сообщения</translation></message>
<message id="SettingsTab.NotificationsPage.PrivateChatsPage.OpenedAppMenu.Title"><source>NOTIFICATIONS IN THE OPENED APP</source><translation>УВЕДОМЛЕНИЯ В ОТКРЫТОМ ПРИЛОЖЕНИИ</translation></message>
<message id="SettingsTab.NotificationsPage.PrivateChatsPage.Title"><source>Personal chats</source><translation>Личные чаты</translation></message>
<message id="SettingsTab.NotificationsPage.ShowSender"><source>Show contact name or chat name in notification</source><translation>Показывать имя контакта или название чата в уведомлении</translation></message>
<message id="SettingsTab.NotificationsPage.Title"><source>Notifications</source><translation>Уведомления</translation></message>
<message id="SettingsTab.SecurityPage.ChangeHidePassword"><source>Change Hiding Passcode</source><translation>Изменить код скрытия</translation></message>
<message id="SettingsTab.SecurityPage.SetHidePassword"><source>Turn Hiding Passcode On</source><translation>Включить код скрытия</translation></message>
<message id="SettingsTab.SecurityPage.Title"><source>Security</source><translation>Безопасность</translation></message>
<message id="SettingsTab.SupportPage.SupportChat"><source>Support chat and information</source><translation>Чат поддержки и информация</translation></message>
<message id="SettingsTab.SupportPage.SupportEmail"><source>Send a letter to support</source><translation>Написать письмо в поддержку</translation></message>
<message id="SettingsTab.SupportPage.Title"><source>Support</source><translation>Поддержка</translation></message>
<message id="SettingsTableViewController.ChatBackground"><source>Personalisation</source><translation>Персонализация</translation></message>
<message id="SettingsTableViewController.Language"><source>Language</source><translation>Язык</translation></message>
<message id="SettingsTableViewController.Notifications"><source>Notifications</source><translation>Уведомления</translation></message>
<message id="SettingsTableViewController.Security"><source>Security</source><translation>Безопасность</translation></message>
<message id="SettingsView.Donate.button"><source>Donate</source><translation>Поддержать</translation></message>
<message id="SettingsView.Donate.description"><source>Your support helps us make Vorlane better. Thank you!</source><translation>Ваша поддержка помогает нам делать Vorlane лучше. Спасибо!</translation></message>
<message id="SettingsViewController.Title"><source>Settings</source><translation>Настройки</translation></message>
<message id="ShowEntryPopup.GroupDescription"><source>Chat will be visible in chat list</source><translation type="unfinished"></translation></message>
<message id="ShowEntryPopup.GroupTitle"><source>Unhide this chat?</source><translation type="unfinished"></translation></message>
<message id="ShowEntryPopup.UserDescription"><source>Chat and contact will be visible in list</source><translation type="unfinished"></translation></message>
<message id="ShowEntryPopup.UserTitle"><source>Stop hiding chat and contact?</source><translation type="unfinished"></translation></message>
<message id="Snackbar.LinkCopiedMessage"><source>Link copied</source><translation>Ссылка скопирована</translation></message>
<message id="Stub.ToBeImplemented"><source>To be implemented</source><translation>Ещё не сделано</translation></message>
<message id="SuppportMenuTableViewController.Version"><source>Version</source><translation>Версия</translation></message>
<message id="Sync.CancelDialog.DescriptionText"><source>All progress will be lost</source><translation>Весь прогресс будет потерян</translation></message>
<message id="Sync.CancelDialog.TitleText"><source>Do you really want to cancel synchronization?</source><translation>Вы действительно хотите отменить синхронизацию?</translation></message>
<message id="Sync.ErrorArea.ErrorMessage.LabelText"><source>An error occurred</source><translation>Произошла ошибка</translation></message>
<message id="Sync.ErrorArea.Retry.ButtonText"><source>Retry</source><translation>Повторить</translation></message>
<message id="Sync.PasswordVerify.Cancel.ButtonText"><source>Sign in to another account</source><translation>Войти в другой аккаунт</translation></message>
<message id="Sync.PasswordVerify.Cancel.ConfirmationText"><source>Are you sure you want to stop synchronization and sign in to another account?</source><translation>Остановить синхронизацию и войти в другой аккаунт?</translation></message>
<message id="Sync.PasswordVerify.Input.LabelText"><source>Application password</source><translation>Пароль приложения</translation></message>
<message id="Sync.PasswordVerify.PasswordError.LabelText"><source>Incorrect password</source><translation>Неверный пароль</translation></message>
<message id="Sync.PasswordVerify.Verify.ButtonText"><source>Log in to the application</source><translation>Войти в приложение</translation></message>
<message id="Sync.ProgressArea.Cancel.ButtonText"><source>Cancel synchronization</source><translation>Отменить синхронизацию</translation></message>
<message id="Sync.ProgressArea.SyncStatus.Downloading.LabelText"><source>Receiving data (%@%)</source><translation>Получение данных (%@%)</translation></message>
<message id="Sync.ProgressArea.SyncStatus.Extracting.LabelText"><source>Data validation</source><translation>Проверка данных</translation></message>
<message id="Sync.ProgressArea.SyncStatus.Importing.LabelText"><source>Data saving</source><translation>Сохранение данных</translation></message>
<message id="Sync.ProgressArea.SyncStatus.Uploading.LabelText"><source>Waiting for data</source><translation>Ожидание данных</translation></message>
<message id="Sync.QRArea.ErrorOccurred.LabelText"><source>There was an error</source><translation>Произошла ошибка</translation></message>
<message id="Sync.QRArea.NetworkInaccessible.LabelText"><source>No internet connection</source><translation>Нет подключения к интернету</translation></message>
<message id="Sync.QRArea.RequestUpdate.ButtonText"><source>Update QR code</source><translation>Обновить QR-код</translation></message>
<message id="Sync.QRArea.UpdateTimer.LabelText"><source>Update via</source><translation>Обновление через</translation></message>
<message id="Sync.QRArea.Updating.LabelText"><source>QR code generation</source><translation>Генерация QR-кода</translation></message>
<message id="Sync.SupportButton.Text"><source>Report a problem</source><translation>Сообщить о проблеме</translation></message>
<message id="Sync.SupportPopup.CopiedAction.SnackbarText"><source>Data copied to clipboard</source><translation>Данные скопированы</translation></message>
<message id="Sync.SupportPopup.ErrorText"><source>An error occurred while sending the message: %1.
Please check your internet connection</source><translation type="unfinished"></translation></message>
<message id="Sync.SupportPopup.IdLabel.Text"><source>ID: %1</source><translation>ID: %1</translation></message>
<message id="Sync.SupportPopup.LogsHint"><source>The application's logs are attached to the message</source><translation>К сообщению будут приложены журналы приложения</translation></message>
<message id="Sync.SupportPopup.PlaceholderText"><source>Enter a message for support</source><translation>Введите сообщение для поддержки</translation></message>
<message id="Sync.SupportPopup.SendingText"><source>Sending message... (%1%)</source><translation>Отправка сообщения... (%1%)</translation></message>
<message id="Sync.SupportPopup.SuccessText"><source>Technical information successfully sent.

To continue communication, write to us in the Vorlane mobile version support chat.
To help us identify you, please be sure to include</source><translation type="unfinished"></translation></message>
<message id="Sync.SupportPopup.TimeLabel.Text"><source>Time: %1</source><translation>Время: %1</translation></message>
<message id="Sync.WelcomeArea.Step1.ExtraText"><source>If Vorlane is not installed on your phone, %@ to copy and send to your phone the link to download the app</source><translation>Если Vorlane не установлен на телефоне, %@, чтобы скопировать ссылку на приложение и отправить её на телефон</translation></message>
<message id="Sync.WelcomeArea.Step1.LinkText"><source>click here</source><translation>нажмите здесь</translation></message>
<message id="Sync.WelcomeArea.Step1.MainText"><source>Open Vorlane on your phone</source><translation>Откройте Vorlane на телефоне</translation></message>
<message id="Sync.WelcomeArea.Step2.MainText"><source>Go to</source><translation>Перейдите в</translation></message>
<message id="Sync.WelcomeArea.Step3.MainText"><source>Point your phone's camera at this screen and scan the QR code</source><translation>Наведите камеру телефона на этот экран и отсканируйте QR-код</translation></message>
<message id="Sync.WelcomeArea.TitleText"><source>Welcome to Vorlane</source><translation>Добро пожаловать в Vorlane</translation></message>
<message id="SyncedDevicesContentView.actionButton"><source>Link device</source><translation>Подключить устройство</translation></message>
<message id="SyncedDevicesContentView.title"><source>Devices</source><translation>Устройства</translation></message>
<message id="UserRequestDrawer.alertSaveAsTemplate.description"><source>Previous template will be deleted</source><translation>Предыдущий шаблон будет удалён</translation></message>
<message id="UserRequestDrawer.alertSaveAsTemplate.title"><source>Overwrite message template?</source><translation>Заменить шаблон сообщения?</translation></message>
<message id="UserRequestDrawer.button.saveTextAsTemplate"><source>Save text as template</source><translation>Сохранить текст как шаблон</translation></message>
<message id="UserRequestDrawer.button.sendRequest"><source>Send request</source><translation>Отправить запрос</translation></message>
<message id="UserRequestDrawer.button.textSavedAsTemplate"><source>Text saved as template</source><translation>Текст сохранён как шаблон</translation></message>
<message id="UserRequestDrawer.error.textIsEmpty"><source>You can't send a request without a text</source><translation>Нельзя отправить запрос без текста</translation></message>
<message id="UserRequestDrawer.insertSavedTemplate"><source>Insert text from saved template?</source><translation>Вставить текст из сохранённого шаблона?</translation></message>
<message id="UserRequestDrawer.textPlaceholder"><source>Introduce yourself so the other person knows who you are…</source><translation>Представьтесь, чтобы собеседник понял, кто вы…</translation></message>
<message id="UserRequestDrawer.title"><source>Message for %@:</source><translation>Сообщение для %@:</translation></message>
<message id="UserRequestList.Tab.Outgoing"><source>Outgoing</source><translation>Исходящие</translation></message>
<message id="UserRequestList.Tab.Pending"><source>Incoming</source><translation>Входящие</translation></message>
<message id="UserRequestList.Tab.Rejected"><source>Declined</source><translation>Отклонённые</translation></message>
<message id="UserView.button.addToContacts"><source>Add to contacts</source><translation>Добавить в контакты</translation></message>
<message id="VoiceCallViewController.Calling"><source>Calling...</source><translation>Вызов...</translation></message>
<message id="VoiceCallViewController.Connecting"><source>Establishing secured connection</source><translation>Установка защищённого соединения</translation></message>
<message id="VoiceCallViewController.Dialing"><source>Calling</source><translation>Вызов</translation></message>
<message id="VoiceCallViewController.OutgoingCall"><source>Outgoing call</source><translation>Исходящий звонок</translation></message>
<message id="VoiceCallViewController.incomingCall"><source>Incoming call</source><translation>Входящий звонок</translation></message>
<message id="alert.copied"><source>Copied</source><translation>Скопировано</translation></message>
<message id="alert.error"><source>Error</source><translation>Ошибка</translation></message>
<message id="button.add"><source>Add</source><translation>Добавить</translation></message>
<message id="button.cancel"><source>Cancel</source><translation>Отмена</translation></message>
<message id="button.close"><source>Close</source><translation type="unfinished"></translation></message>
<message id="button.continue"><source>Continue</source><translation>Продолжить</translation></message>
<message id="button.delete"><source>Delete</source><translation>Удалить</translation></message>
<message id="button.done"><source>Done</source><translation>Готово</translation></message>
<message id="button.goto.settings"><source>Go to Settings</source><translation>Открыть настройки</translation></message>
<message id="button.next"><source>Next</source><translation>Далее</translation></message>
<message id="button.no"><source>No</source><translation>Нет</translation></message>
<message id="button.ok"><source>OK</source><translation>OK</translation></message>
<message id="button.paste"><source>Paste</source><translation>Вставить</translation></message>
<message id="button.reject"><source>Reject</source><translation>Отклонить</translation></message>
<message id="button.save"><source>Save</source><translation>Сохранить</translation></message>
<message id="button.yes"><source>Yes</source><translation>Да</translation></message>
<message id="confirm"><source>Confirm</source><translation>Подтвердить</translation></message>
<message id="contacts.title"><source>Contacts</source><translation>Контакты</translation></message>
<message id="done"><source>Done</source><translation>Готово</translation></message>
<message id="edit"><source>Edit</source><translation>Изменить</translation></message>
<message id="no_results_found"><source>No results found</source><translation>Ничего не найдено</translation></message>
<message id="onboarding.skip"><source>Skip</source><translation>Пропустить</translation></message>
<message id="placeholder.search"><source>Search</source><translation>Поиск</translation></message>
<message id="send.send"><source>Send</source><translation>Отправить</translation></message>
<message id="transactions.types.incoming"><source>Received</source><translation>Получено</translation></message>
<message id="transactions.types.outgoing"><source>Sent</source><translation type="unfinished">Отправлено</translation></message>
<message id="Ок"><source>Ок</source><translation type="unfinished"></translation></message>
<message id="Синхронизация"><source>Linked devices</source><translation>Связанные устройства</translation></message>
</context>
</TS>
