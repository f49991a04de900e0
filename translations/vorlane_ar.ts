<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name></name>
<message id="AbstractNameAndAvatarViewController.ChangeNameAlertMessage"><source>Your name will also change for users who have previously received your contact and have not renamed it.</source><translation>سيتغير اسمك أيضًا لدى المستخدمين الذين تلقوا جهة اتصالك سابقًا ولم يعيدوا تسميتها.</translation></message>
<message id="AbstractNameAndAvatarViewController.ChangeNameAlertTitle"><source>Are you sure you want to change your name?</source><translation>هل أنت متأكد من أنك تريد تغيير اسمك؟</translation></message>
<message id="AbstractNameAndAvatarViewController.publicNameHint"><source>The name will be available to all users who received your contact</source><translation>سيكون الاسم متاحًا لجميع المستخدمين الذين تلقوا جهة اتصالك</translation></message>
<message id="ActiveCallIndicator.AcceptCall"><source>Accept</source><translation>قبول</translation></message>
<message id="AddContactPopup.AlreadyInContactsList"><source>This contact is already exists in your contact list:</source><translation>جهة الاتصال هذه موجودة بالفعل في قائمة جهات اتصالك:</translation></message>
<message id="AddContactPopup.Error.InvalidLink"><source>Incorrect link</source><translation>رابط غير صحيح</translation></message>
<message id="AddContactPopup.Hint"><source>Get a link from your contact and paste it into the form below</source><translation>احصل على رابط من جهة اتصالك والصقه في الحقل أدناه</translation></message>
<message id="AddContactPopup.LinkTextField.Placeholder"><source>Insert link</source><translation>أدخل الرابط</translation></message>
<message id="AddContactPopup.Title"><source>Add contact</source><translation>إضافة جهة اتصال</translation></message>
<message id="AppMainController.Alert.Message.ContactImportURL"><source>Do you want to add contact from url?</source><translation>هل تريد إضافة جهة اتصال من الرابط؟</translation></message>
<message id="AppMainController.Alert.Title.ContactImportURL"><source>Import contact</source><translation>استيراد جهة اتصال</translation></message>
<message id="AppMainController.UnknownContact"><source>Unknown contact</source><translation>جهة اتصال غير معروفة</translation></message>
<message id="AppUpdate.Notification.Button"><source>Go to update</source><translation>الانتقال إلى التحديث</translation></message>
<message id="AppUpdate.Notification.Title"><source>A new version of the app is available</source><translation>يتوفر إصدار جديد من التطبيق</translation></message>
<message id="AppUpdateDialog.CancelDownloading"><source>Do you really want to cancel the update download?</source><translation>هل تريد حقًا إلغاء تنزيل التحديث؟</translation></message>
<message id="AppUpdateDialog.RestartApp"><source>The application will restart to complete the update</source><translation>سيُعاد تشغيل التطبيق لإكمال التحديث</translation></message>
<message id="AppUpdateDialog.RestartApp.RestartButton"><source>Restart</source><translation>إعادة التشغيل</translation></message>
<message id="AppUpdatePage.CheckUpdate.Button"><source>Check for available updates</source><translation>البحث عن تحديثات متاحة</translation></message>
<message id="AppUpdatePage.CheckUpdate.LastVersion"><source>You have the latest version of Vorlane installed</source><translation>لديك أحدث إصدار من Vorlane</translation></message>
<message id="AppUpdatePage.CheckUpdate.Titile"><source>AVAILABLE UPDATES</source><translation>التحديثات المتاحة</translation></message>
<message id="AppUpdatePage.Downloading.Hint"><source>Please do not close the application</source><translation>يُرجى عدم إغلاق التطبيق</translation></message>
<message id="AppUpdatePage.Downloading.Title"><source>Downloading the update...</source><translation>جارٍ تنزيل التحديث...</translation></message>
<message id="AppUpdatePage.DownloadingError.ButtonRetry"><source>Try again</source><translation>إعادة المحاولة</translation></message>
<message id="AppUpdatePage.DownloadingError.Hint"><source>Please check your internet connection and try again</source><translation>يُرجى التحقق من اتصالك بالإنترنت والمحاولة مرة أخرى</translation></message>
<message id="AppUpdatePage.DownloadingError.Title"><source>Download Error</source><translation>خطأ في التنزيل</translation></message>
<message id="AppUpdatePage.NewVersion.Button"><source>Download Update</source><translation>تنزيل التحديث</translation></message>
<message id="AppUpdatePage.NewVersion.Hint"><source>Your version is out of date. Update to the latest version of the app to access new features and improvements</source><translation>إصدارك قديم. حدّث التطبيق إلى أحدث إصدار للحصول على الميزات والتحسينات الجديدة</translation></message>
<message id="AppUpdatePage.NewVersion.InfoTitle"><source>Update information:</source><translation>معلومات التحديث:</translation></message>
<message id="AppUpdatePage.NewVersion.InfoVersion"><source>Version:</source><translation>الإصدار:</translation></message>
<message id="AppUpdatePage.NewVersion.Title"><source>A new version of the app is available</source><translation>يتوفر إصدار جديد من التطبيق</translation></message>
<message id="AppUpdatePage.Preparing"><source>Preparing update...</source><translation>جارٍ تجهيز التحديث...</translation></message>
<message id="AppUpdatePage.Title"><source>Updates</source><translation>التحديثات</translation></message>
<message id="AppUpdatePage.UpdateReady.Button"><source>Update Vorlane</source><translation>تحديث Vorlane</translation></message>
<message id="AppUpdatePage.UpdateReady.Hint"><source>Click the button below to update the app</source><translation>انقر على الزر أدناه لتحديث التطبيق</translation></message>
<message id="AppUpdatePage.UpdateReady.InfoTitle"><source>Update Information:</source><translation>معلومات التحديث:</translation></message>
<message id="AppUpdatePage.UpdateReady.Title"><source>The new version of the app is ready to be installed</source><translation>الإصدار الجديد من التطبيق جاهز للتثبيت</translation></message>
<message id="AppUpdatePage.UpdateReady.Version"><source>Version:</source><translation>الإصدار:</translation></message>
<message id="Attachment.Type.Contact"><source>Contact</source><translation type="unfinished">جهة اتصال</translation></message>
<message id="AttachmentDropArea.Hint"><source>Drag and drop an attachment here to send it</source><translation>اسحب مرفقًا وأفلته هنا لإرساله</translation></message>
<message id="AttachmentsPreviewPopup.Title"><source>Attachments</source><translation>المرفقات</translation></message>
<message id="AttachmentsWarning.TooBigAttachment.Description"><source>Maximum allowed attachment size: %@ GB</source><translation>الحد الأقصى لحجم المرفق: %@ غيغابايت</translation></message>
<message id="AttachmentsWarning.TooBigAttachment.Hint"><source>Click «Skip» to continue sending without this attachment</source><translation>انقر «تخطي» لمتابعة الإرسال دون هذا المرفق</translation></message>
<message id="AttachmentsWarning.TooBigAttachment.ResendHint"><source>Select smaller attachments and retry sending</source><translation>اختر مرفقات أصغر وأعد الإرسال</translation></message>
<message id="AttachmentsWarning.TooBigAttachment.Title"><source>Attachment size limit exceeded</source><translation>تم تجاوز حد حجم المرفق</translation></message>
<message id="AttachmentsWarning.TooManyAttachments.Description"><source>Maximum number of attachments: %@</source><translation>الحد الأقصى لعدد المرفقات: %@</translation></message>
<message id="AttachmentsWarning.TooManyAttachments.Hint"><source>Only the first %@ attachments will be uploaded. Please upload the remaining attachments separately</source><translation>سيتم رفع أول %@ مرفقًا فقط. يرجى رفع بقية المرفقات بشكل منفصل</translation></message>
<message id="AttachmentsWarning.TooManyAttachments.Title"><source>Attachment limit exceeded</source><translation>تم تجاوز حد المرفقات</translation></message>
<message id="AuthPage.FaqLink"><source>Open the FAQ here</source><translation type="unfinished"></translation></message>
<message id="AuthPage.LogInButton"><source>Enter the application</source><translation type="unfinished"></translation></message>
<message id="AuthPage.LogInToAnotherAccountButton"><source>Sign in to another account</source><translation type="unfinished">تسجيل الدخول إلى حساب آخر</translation></message>
<message id="AuthPage.PasswortField.Title"><source>Password for the application</source><translation type="unfinished"></translation></message>
<message id="AuthPage.ProblemsHint"><source>Having problems?</source><translation type="unfinished"></translation></message>
<message id="AuthProgressPage.AccessCheckLabel"><source>Access check</source><translation type="unfinished"></translation></message>
<message id="AuthProgressPage.AuthFailedLabel"><source>Error</source><translation type="unfinished">خطأ</translation></message>
<message id="AuthProgressPage.FaqLink"><source>Open the FAQ here</source><translation type="unfinished"></translation></message>
<message id="AuthProgressPage.ProblemsHint"><source>Having problems?</source><translation type="unfinished"></translation></message>
<message id="BetaPopup.Message"><source>Your feedback is very important to us as we strive to create the most convenient and high-quality product possible. Our team continues to work on the app to ensure it meets your expectations and needs.\n \n If you have any questions about Vorlane app, ideas or suggestions, please share them in the %@. We appreciate your feedback.\n \n Best Regards, the Vorlane team.</source><translation>رأيك مهم جدًا بالنسبة لنا، فنحن نسعى إلى صنع منتج مريح وعالي الجودة قدر الإمكان. يواصل فريقنا العمل على التطبيق ليلبي توقعاتك واحتياجاتك.\n \n إذا كانت لديك أسئلة عن تطبيق Vorlane أو أفكار أو اقتراحات، فشاركها في %@. نحن نقدّر ملاحظاتك.\n \n مع أطيب التحيات، فريق Vorlane.</translation></message>
<message id="BetaPopup.MessageLink"><source>support chat</source><translation>دردشة الدعم</translation></message>
<message id="BetaPopup.Title"><source>Welcome to Vorlane</source><translation>مرحبًا بك في Vorlane</translation></message>
<message id="BubbleChatCell.forwardPlacehodler"><source>Forwarded message</source><translation>رسالة معاد توجيهها</translation></message>
<message id="Button.Back"><source>Back</source><translation>رجوع</translation></message>
<message id="Button.Cancel"><source>Cancel</source><translation>إلغاء</translation></message>
<message id="Button.Create"><source>Create</source><translation>إنشاء</translation></message>
<message id="Button.EditShort"><source>Edit</source><translation>تعديل</translation></message>
<message id="CallAlreadyActive.Tooltip"><source>End the active call to make a new one</source><translation>أنهِ المكالمة الجارية لبدء مكالمة جديدة</translation></message>
<message id="CallDuration.Hourse"><source>h</source><translation type="unfinished"></translation></message>
<message id="CallDuration.Minutes"><source>min</source><translation type="unfinished"></translation></message>
<message id="CallDuration.Seconds"><source>sec</source><translation type="unfinished"></translation></message>
<message id="CallListViewController.Title"><source>Calls</source><translation>المكالمات</translation></message>
<message id="CallType.Cancelled"><source>Cancelled</source><translation type="unfinished"></translation></message>
<message id="CallType.ConferenceEnded"><source>Conference</source><translation>مؤتمر</translation></message>
<message id="CallType.Incoming"><source>Incoming</source><translation>واردة</translation></message>
<message id="CallType.Missed"><source>Missed</source><translation type="unfinished">الفائتة</translation></message>
<message id="CallType.NoAnswer"><source>No answer</source><translation>لا رد</translation></message>
<message id="CallType.Outgoing"><source>Outgoing</source><translation>صادرة</translation></message>
<message id="CallTypeWithDuration.Conference"><source>Conference (%@)</source><translation type="unfinished"></translation></message>
<message id="CallTypeWithDuration.Incoming"><source>Incoming (%@)</source><translation type="unfinished"></translation></message>
<message id="CallTypeWithDuration.Outgoing"><source>Outgoing (%@)</source><translation type="unfinished"></translation></message>
<message id="CallWindow.CallEndedLabel.BusyText"><source>User is busy</source><translation>المستخدم مشغول</translation></message>
<message id="CallWindow.CallEndedLabel.DeclinedText"><source>Call ended</source><translation>انتهت المكالمة</translation></message>
<message id="CallWindow.CallEndedLabel.RejectedText"><source>Call declined</source><translation>رُفضت المكالمة</translation></message>
<message id="CallWindow.CameraOff"><source>Camera off</source><translation>إيقاف الكاميرا</translation></message>
<message id="CallWindow.CameraOn"><source>Camera on</source><translation>تشغيل الكاميرا</translation></message>
<message id="CallWindow.ComingSoon.Tooltip"><source>This feature will be available in the next updates</source><translation>ستتوفر هذه الميزة في التحديثات القادمة</translation></message>
<message id="CallWindow.DeviceNotification.DefaultDeviceName"><source>Default Device</source><translation>الجهاز الافتراضي</translation></message>
<message id="CallWindow.DeviceNotification.MicrophoneChanged"><source>Your microphone switched to %1</source><translation>تم تبديل الميكروفون إلى %1</translation></message>
<message id="CallWindow.DeviceNotification.SpeakerChanged"><source>Your speaker switched to %1</source><translation>تم تبديل مكبر الصوت إلى %1</translation></message>
<message id="CallWindow.HangUp"><source>Hang up</source><translation>إنهاء المكالمة</translation></message>
<message id="CallWindow.Mute"><source>Mute</source><translation>كتم الصوت</translation></message>
<message id="CallWindow.NewGroupName"><source>Group %1</source><translation>مجموعة %1</translation></message>
<message id="CallWindow.ParallelCall.ToolTip"><source>After answering the new incoming call, the active call will be ended.</source><translation>عند الرد على المكالمة الواردة الجديدة ستنتهي المكالمة الحالية.</translation></message>
<message id="CallWindow.Unmute"><source>Unmute</source><translation>إلغاء الكتم</translation></message>
<message id="CallsPage.AllCallsTab.Title"><source>All</source><translation>الكل</translation></message>
<message id="CallsPage.MissedCallsTab.Title"><source>Missed</source><translation>الفائتة</translation></message>
<message id="CallsPage.PlaceholderText"><source>To create a personal or group call, tap the “Create call” icon at the top of the screen</source><translation>لإنشاء مكالمة شخصية أو جماعية، اضغط على أيقونة «إنشاء مكالمة» أعلى الشاشة</translation></message>
<message id="CallsTab.RemoveCallsButton"><source>Delete (%@)</source><translation>حذف (%@)</translation></message>
<message id="CentralPage.FirendInviteLabel"><source>Invite a friend</source><translation>ادعُ صديقًا</translation></message>
<message id="CentralPage.FirendRequestsLabel"><source>Friend requests</source><translation>طلبات الصداقة</translation></message>
<message id="CentralPage.MyContact.description"><source>Your quick way to add friends</source><translation>طريقك السريع لإضافة الأصدقاء</translation></message>
<message id="CentralPage.VorlaneNews"><source>Vorlane News</source><translation>أخبار Vorlane</translation></message>
<message id="Chat.Draft"><source>Draft</source><translation type="unfinished"></translation></message>
<message id="Chat.Favorite"><source>Favorites</source><translation>المفضلة</translation></message>
<message id="ChatAreaFooter.Attach"><source>Attach</source><translation>إرفاق</translation></message>
<message id="ChatAreaFooter.Send"><source>Send</source><translation>إرسال</translation></message>
<message id="ChatAreaHeader.JoinConference.ButtonText"><source>Join</source><translation>انضمام</translation></message>
<message id="ChatComposer.EnterMessage"><source>Enter message...</source><translation>اكتب رسالة...</translation></message>
<message id="ChatFriendRequestBanner.acceptFriendDescription"><source>Confirm to continue messaging</source><translation>أكّد لمتابعة المراسلة</translation></message>
<message id="ChatFriendRequestBanner.addToFriendsDescription"><source>Add %@ to your contacts to continue communication</source><translation>أضف %@ إلى جهات اتصالك لمتابعة التواصل</translation></message>
<message id="ChatFriendRequestBanner.cancelFriendsRequestDescription"><source>Wait for confirmation</source><translation>انتظر التأكيد</translation></message>
<message id="ChatFriendRequestBanner.title"><source>Can't send messages</source><translation>لا يمكن إرسال الرسائل</translation></message>
<message id="ChatListViewController.Alert.Message.CleanAllPeer"><source>Сlear chat history for everyone</source><translation type="unfinished"></translation></message>
<message id="ChatListViewController.Alert.Message.OwnerDeleteGroupAction"><source>You are the only person in the group. Chat will be deleted and all messages and files will be irretrievably lost</source><translation>أنت الشخص الوحيد في المجموعة. ستُحذف الدردشة وتُفقد كل الرسائل والملفات نهائيًا</translation></message>
<message id="ChatListViewController.Alert.Message.OwnerLeaveGroupAction"><source>You must transfer ownership to another member before you can leave</source><translation>عليك نقل الملكية إلى عضو آخر قبل أن تغادر</translation></message>
<message id="ChatListViewController.Alert.Title.DeleteChat"><source>Remove chat?</source><translation>حذف الدردشة؟</translation></message>
<message id="ChatListViewController.Alert.Title.DeleteFavoritesAction"><source>Clear chat history?</source><translation type="unfinished"></translation></message>
<message id="ChatListViewController.Alert.Title.LeaveGroupAction"><source>Leave group?</source><translation>مغادرة المجموعة؟</translation></message>
<message id="ChatListViewController.Alert.Title.OwnerLeaveGroupAction"><source>You are the owner of the group</source><translation>أنت مالك المجموعة</translation></message>
<message id="ChatListViewController.SupportNameVorlane"><source>Vorlane Support</source><translation>دعم Vorlane</translation></message>
<message id="ChatListViewController.SwipeMenu.DeleteAllPeerAction"><source>Delete for all</source><translation>حذف لدى الجميع</translation></message>
<message id="ChatListViewController.SwipeMenu.DeleteFavoritesAction"><source>Clean</source><translation type="unfinished"></translation></message>
<message id="ChatListViewController.SwipeMenu.Mute"><source>Mute</source><translation type="unfinished">كتم الصوت</translation></message>
<message id="ChatListViewController.SwipeMenu.Unmute"><source>Unmute</source><translation type="unfinished">إلغاء الكتم</translation></message>
<message id="ChatListViewController.Title"><source>Chats</source><translation type="unfinished">المحادثات</translation></message>
<message id="ChatMultiDeleteCell.group"><source>group</source><translation>مجموعة</translation></message>
<message id="ChatNavigationTitleView.Online"><source>online</source><translation>متصل الآن</translation></message>
<message id="ChatPage.ChatAreaHeader.GroupOnlineCount.Label"><source>online: %1</source><translation>متصل: %1</translation></message>
<message id="ChatPage.EmptyList.Placeholder.Description"><source>Begin conversation</source><translation>ابدأ المحادثة</translation></message>
<message id="ChatPage.EmptyList.Placeholder.Title"><source>No messages</source><translation>لا توجد رسائل</translation></message>
<message id="ChatPage.MultiSelect.MessageCount"><source>Messages selected: %@</source><translation>الرسائل المحددة: %@</translation></message>
<message id="ChatPage.MultiSelect.MessageCount.Short"><source>Selected: %@</source><translation>المحدد: %@</translation></message>
<message id="ChatPage.SupportLogsConfirmPopup.Message"><source>Make sure you describe the problem in the chat, this will help us fix it faster</source><translation>احرص على وصف المشكلة في المحادثة، فهذا يساعدنا على إصلاحها أسرع</translation></message>
<message id="ChatPage.SupportLogsConfirmPopup.Title"><source>Send technical information to Vorlane Support?</source><translation>إرسال المعلومات التقنية إلى دعم Vorlane؟</translation></message>
<message id="ChatPage.UnreadMessages.HeaderText"><source>Unread messages</source><translation>رسائل غير مقروءة</translation></message>
<message id="ChatViewController.Alert.Message.AttachDownloadUnreachable.Message"><source>Ask the user to send it again</source><translation type="unfinished"></translation></message>
<message id="ChatViewController.Alert.Message.AttachDownloadUnreachable.Title"><source>This attachment is no longer available</source><translation type="unfinished"></translation></message>
<message id="ChatViewController.Alert.Message.DeleteMessage"><source>Delete message</source><translation>حذف الرسالة</translation></message>
<message id="ChatViewController.Copy"><source>Copy</source><translation>نسخ</translation></message>
<message id="ChatViewController.CopySelected"><source>Copy selected</source><translation>نسخ المحدد</translation></message>
<message id="ChatViewController.Delete"><source>Delete</source><translation>حذف</translation></message>
<message id="ChatViewController.Edit"><source>Edit</source><translation>تعديل</translation></message>
<message id="ChatViewController.ExpireMessageStatusPart"><source>Del.:</source><translation>الحذف:</translation></message>
<message id="ChatViewController.More"><source>Select</source><translation>تحديد</translation></message>
<message id="ChatViewController.Reply"><source>Reply</source><translation>رد</translation></message>
<message id="ChatViewController.ScreenshotMessage"><source>I made a screenshot</source><translation>التقطتُ لقطة شاشة</translation></message>
<message id="ChatViewController.Share"><source>Forward</source><translation>إعادة توجيه</translation></message>
<message id="ChatViewController.StatusEdited"><source>edited</source><translation>معدّلة</translation></message>
<message id="ChatViewController.StatusText.delivered"><source>Delivered</source><translation>تم التسليم</translation></message>
<message id="ChatViewController.StatusText.read"><source>Viewed</source><translation>تمت المشاهدة</translation></message>
<message id="ChatViewController.StatusText.sending"><source>Sending</source><translation>جارٍ الإرسال</translation></message>
<message id="ChatViewController.StatusText.sent"><source>Sent</source><translation>تم الإرسال</translation></message>
<message id="ChatViewController.silent"><source>Send without sound</source><translation>إرسال بدون صوت</translation></message>
<message id="ChatsPage.Section.Chats"><source>Chats</source><translation type="unfinished">المحادثات</translation></message>
<message id="ChatsPage.Section.HiddenChats"><source>Hidden Chats</source><translation type="unfinished"></translation></message>
<message id="ChatsTab.Chat.GroupChatSender.CurrentUser"><source>You</source><translation type="unfinished"></translation></message>
<message id="ChatsTab.ChatPage.AttachmentsMenu.Contact"><source>Contacts</source><translation type="unfinished">جهات الاتصال</translation></message>
<message id="ChatsTab.ChatPage.AttachmentsMenu.Documents"><source>Files</source><translation>الملفات</translation></message>
<message id="ChatsTab.ChatPage.AttachmentsMenu.PhotoAndVideo"><source>Gallery</source><translation>المعرض</translation></message>
<message id="ChatsTab.ChatPage.ImageMenu.Save"><source>Save</source><translation>حفظ</translation></message>
<message id="ChatsTab.ChatPage.UnsupportedMessage.Hint"><source>This format will be available in future versions</source><translation>سيتوفر هذا التنسيق في الإصدارات القادمة</translation></message>
<message id="ChatsTab.ChatPage.UnsupportedMessage.Info"><source>Message format is not supported by the current version of Vorlane</source><translation>تنسيق الرسالة غير مدعوم في هذا الإصدار من Vorlane</translation></message>
<message id="ChatsTab.EmptyChatPage.HintTitle"><source>Choose who you would like to write to</source><translation>اختر من تريد مراسلته</translation></message>
<message id="ConferenceCallMessage.Title"><source>Conference ended</source><translation>انتهى المؤتمر</translation></message>
<message id="ConfirmCallDialog.CallButton"><source>Call</source><translation>اتصال</translation></message>
<message id="ConfirmCallDialog.Title"><source>Call %@?</source><translation>الاتصال بـ %@؟</translation></message>
<message id="ConnectionStatus.Connected"><source>Connected</source><translation>متصل</translation></message>
<message id="ConnectionStatus.Connecting"><source>Connecting</source><translation>جارٍ الاتصال</translation></message>
<message id="ConnectionStatus.Loading"><source>Loading</source><translation>جارٍ التحميل</translation></message>
<message id="ConnectionStatus.Waiting"><source>Waiting for network</source><translation>في انتظار الشبكة</translation></message>
<message id="ContactAddingHint.FirstStep"><source>Request a link to the contact from your conversation partner</source><translation>اطلب من محاورك رابط جهة الاتصال</translation></message>
<message id="ContactAddingHint.SecondStep.PartOne"><source>Tap the icon</source><translation>اضغط على الأيقونة</translation></message>
<message id="ContactAddingHint.SecondStep.PartTwo"><source>and paste the link</source><translation>والصق الرابط</translation></message>
<message id="ContactAddingHint.Title"><source>To add a new contact:</source><translation>لإضافة جهة اتصال جديدة:</translation></message>
<message id="ContactAddingViewController.Alert.Message.ErrorAddSelf"><source>You are not able to add yourself to contacts</source><translation>لا يمكنك إضافة نفسك إلى جهات الاتصال</translation></message>
<message id="ContactHintViewController.open"><source>Open</source><translation>فتح</translation></message>
<message id="ContactList.createGroupChat"><source>Create a group chat</source><translation>إنشاء دردشة جماعية</translation></message>
<message id="ContactList.groupChatMembersSelectTitle"><source>Group chat</source><translation>دردشة جماعية</translation></message>
<message id="ContactList.members"><source>Members</source><translation>الأعضاء</translation></message>
<message id="ContactListViewController.Cap.TitleInSearch"><source>No matches found for this</source><translation>لا توجد نتائج مطابقة</translation></message>
<message id="ContactListViewController.Title"><source>Contacts</source><translation>جهات الاتصال</translation></message>
<message id="ContactSettingsViewController.Alert.Action.BlockContact.Cancel"><source>Cancel</source><translation>إلغاء</translation></message>
<message id="ContactSettingsViewController.Alert.Action.BlockContact.Yes"><source>Yes</source><translation>نعم</translation></message>
<message id="ContactSettingsViewController.Alert.Button.TransferOwnership"><source>Transfer</source><translation>نقل</translation></message>
<message id="ContactSettingsViewController.Alert.Message.BlockContact"><source>This user will no longer be able to call you, send you messages or add you to group chats</source><translation>لن يتمكن هذا المستخدم بعد الآن من الاتصال بك أو مراسلتك أو إضافتك إلى الدردشات الجماعية</translation></message>
<message id="ContactSettingsViewController.Alert.Message.TransferOwnership"><source>You will no longer have access to group management - including deleting members and the group</source><translation>لن تتمكن بعد الآن من إدارة المجموعة، بما في ذلك حذف الأعضاء والمجموعة</translation></message>
<message id="ContactSettingsViewController.Alert.Title.BlockContact"><source>Block %@?</source><translation>حظر %@؟</translation></message>
<message id="ContactSettingsViewController.Alert.Title.TransferOwnership"><source>Transfer owner rights to %@ ?</source><translation>نقل حقوق المالك إلى %@ ؟</translation></message>
<message id="ContactsPage.Section.Contacts"><source>Contacts</source><translation>جهات الاتصال</translation></message>
<message id="ContactsPage.Section.HiddenContacts"><source>Hidden Contacts</source><translation>جهات الاتصال المخفية</translation></message>
<message id="ContactsPage.SortingMenu.Date"><source>By activity time</source><translation>حسب وقت النشاط</translation></message>
<message id="ContactsPage.SortingMenu.Name"><source>By name</source><translation>حسب الاسم</translation></message>
<message id="ContactsTab.ContactPage.ClearChat"><source>Clear chat</source><translation>مسح الدردشة</translation></message>
<message id="ContactsTab.ContactPage.DeleteContactClearChat"><source>Delete contact and chat</source><translation>حذف جهة الاتصال والمحادثة</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.Company"><source>Organization</source><translation>المؤسسة</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.CompanyPlaceholder"><source>Enter the place of work</source><translation>أدخل مكان العمل</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.Name"><source>Name</source><translation>الاسم</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.NamePlaceholder"><source>Enter the name</source><translation>أدخل الاسم</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.Position"><source>Position</source><translation>المنصب</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.PositionPlaceholder"><source>Enter the position</source><translation>أدخل المنصب</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.ReturnContactDetailsMessage"><source>The original data specified by the user will be restored</source><translation>ستُستعاد البيانات الأصلية التي حددها المستخدم</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.ReturnContactDetailsTitle"><source>Restore original contact data</source><translation>استعادة بيانات جهة الاتصال الأصلية</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.ReturnPhoto"><source>Restore original contact’s photo</source><translation>استعادة الصورة الأصلية لجهة الاتصال</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.SetupPhoto"><source>Set a photo for a contact</source><translation>تعيين صورة لجهة الاتصال</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.SetupPhotoDescription"><source>You can replace the contact's photo. It will only be visible to you</source><translation>يمكنك استبدال صورة جهة الاتصال. ستكون مرئية لك فقط</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.Title"><source>Change contact details</source><translation>تغيير بيانات جهة الاتصال</translation></message>
<message id="ContactsTab.ContactPage.EditPopup.ViewPhoto"><source>View contact's photo</source><translation>عرض صورة جهة الاتصال</translation></message>
<message id="ContactsTab.ContactPage.GoToChat"><source>chat</source><translation>دردشة</translation></message>
<message id="ContactsTab.ContactPage.HideChat"><source>Hide chat</source><translation>إخفاء الدردشة</translation></message>
<message id="ContactsTab.ContactPage.LockChat"><source>Set a PIN for chat</source><translation>تعيين رمز PIN للدردشة</translation></message>
<message id="ContactsTab.ContactPage.ShareContact"><source>share</source><translation>مشاركة</translation></message>
<message id="ContactsTab.ContactPage.ShareContactMenu.ViaLink"><source>Via link</source><translation>عبر رابط</translation></message>
<message id="ContactsTab.ContactPage.ShowChat"><source>Show chat</source><translation>إظهار الدردشة</translation></message>
<message id="ContactsTab.ContactPage.Sound"><source>sound</source><translation>الصوت</translation></message>
<message id="ContactsTab.ContactPage.Title"><source>Contact details</source><translation>تفاصيل جهة الاتصال</translation></message>
<message id="ContactsTab.ContactPage.UnlockChat"><source>Unset a PIN for chat</source><translation>إزالة رمز PIN من الدردشة</translation></message>
<message id="ContactsTab.ContactPage.VideoCall"><source>video</source><translation>فيديو</translation></message>
<message id="ContactsTab.ContactPage.VoiceCall"><source>call</source><translation>اتصال</translation></message>
<message id="ContactsTab.ContactsPage.PopupMenu.ClearPIN"><source>Clear PIN</source><translation>إزالة رمز PIN</translation></message>
<message id="ContactsTab.ContactsPage.PopupMenu.HideChat"><source>Hide</source><translation>إخفاء</translation></message>
<message id="ContactsTab.ContactsPage.PopupMenu.SetPIN"><source>Set a PIN</source><translation>تعيين رمز PIN</translation></message>
<message id="ContactsTab.ContactsPage.PopupMenu.ShowChat"><source>Show</source><translation>إظهار</translation></message>
<message id="ContactsTab.EmptyContactsListPlaceholder"><source>You don't have any contacts yet</source><translation>ليست لديك جهات اتصال بعد</translation></message>
<message id="CreateCallPage.Title"><source>New call</source><translation>مكالمة جديدة</translation></message>
<message id="CreateGroupCallPage.AudioCallButton"><source>Audiocall</source><translation>مكالمة صوتية</translation></message>
<message id="CreateGroupCallPage.Subtitle.FirstStep"><source>Selected: %@</source><translation>المحدد: %@</translation></message>
<message id="CreateGroupCallPage.Subtitle.SecondStep"><source>Participants: %@</source><translation>المشاركون: %@</translation></message>
<message id="CreateGroupCallPage.Title"><source>Conference call</source><translation>مكالمة جماعية</translation></message>
<message id="CreateGroupCallPage.VideoCallButton"><source>Videocall</source><translation>مكالمة فيديو</translation></message>
<message id="CropEditor.CancelButton"><source>Cancel</source><translation>إلغاء</translation></message>
<message id="CropEditor.OkButton"><source>Ok</source><translation>موافق</translation></message>
<message id="Defaults.GroupRoleOwner"><source>owner</source><translation>المالك</translation></message>
<message id="Defaults.MyContactName"><source>My contact</source><translation>جهة اتصالي</translation></message>
<message id="DesignSettings.Block"><source>Block</source><translation>حظر</translation></message>
<message id="DesignSettings.Unblock"><source>Unblock</source><translation>إلغاء الحظر</translation></message>
<message id="DesignSettings.transferGroupOwnership"><source>Transfer owner rights</source><translation>نقل حقوق المالك</translation></message>
<message id="DesignSettings.transferGroupOwnershipDesc"><source>Select the member to whom you want to transfer ownership</source><translation>اختر العضو الذي تريد نقل الملكية إليه</translation></message>
<message id="DocumentsTableViewDataSource.Alert.Message.Error"><source>An error occurred while adding the contact</source><translation>حدث خطأ أثناء إضافة جهة الاتصال</translation></message>
<message id="EditPopup.ChangePhotoButton"><source>Edit photo</source><translation>تعديل الصورة</translation></message>
<message id="EditPopup.DeleteAvatarButton"><source>Delete photo</source><translation>حذف الصورة</translation></message>
<message id="EditPopup.DeleteAvatarWarning"><source>Are you sure you want to permanently delete your photo?</source><translation>هل أنت متأكد من أنك تريد حذف صورتك نهائيًا؟</translation></message>
<message id="EditPopup.PictureError"><source>This picture could not be read. Choose another one.</source><translation>تعذّرت قراءة هذه الصورة. اختر صورة أخرى.</translation></message>
<message id="EditPopup.SaveButton"><source>Save</source><translation>حفظ</translation></message>
<message id="EditPopup.Warning.EmptyFiled"><source>Required field</source><translation>حقل مطلوب</translation></message>
<message id="FavoritesChat.Placeholder.Hint"><source>Forward important messages from chats so you can easily access them anytime</source><translation>أعد توجيه الرسائل المهمة من المحادثات لتصل إليها بسهولة في أي وقت</translation></message>
<message id="FavoritesChat.Placeholder.Snack"><source>Saved to Favorites</source><translation>حُفظت في المفضلة</translation></message>
<message id="FavoritesChat.Placeholder.Title"><source>You don't have any favorite messages yet</source><translation>ليست لديك رسائل مفضلة بعد</translation></message>
<message id="FavoritesPage.EditPopup.ChatName"><source>Chat name</source><translation type="unfinished"></translation></message>
<message id="ForwardMessage.From"><source>From %@</source><translation>من %@</translation></message>
<message id="ForwardMessage.Title"><source>Forward messages: %@</source><translation>إعادة توجيه الرسائل: %@</translation></message>
<message id="ForwardSenderVisibility.Hint"><source>Sender name(s) removed</source><translation>تمت إزالة أسماء المرسلين</translation></message>
<message id="ForwardSenderVisibilityMenu.Hide"><source>Hide sender name(s)</source><translation>إخفاء اسم المرسل</translation></message>
<message id="ForwardSenderVisibilityMenu.Show"><source>Show sender name(s)</source><translation>إظهار اسم المرسل</translation></message>
<message id="ForwardedMessage.ShowOriginal.Error"><source>Original message deleted</source><translation>تم حذف الرسالة الأصلية</translation></message>
<message id="FriendMessageComposerView.messageFor"><source>Message for %@</source><translation>رسالة إلى %@</translation></message>
<message id="FriendRequest.AddToContacts.Description"><source>To continue, user must accept your contact request</source><translation>للمتابعة، يجب أن يقبل المستخدم طلبك</translation></message>
<message id="FriendRequest.AddToContacts.Title"><source>Add to contacts</source><translation>إضافة إلى جهات الاتصال</translation></message>
<message id="FriendRequest.AlertRejected.Title"><source>Decline request from %@?</source><translation>رفض الطلب من %@؟</translation></message>
<message id="FriendRequest.IncomingRequest.MessageTitle"><source>Message from %@</source><translation>رسالة من %@</translation></message>
<message id="FriendRequest.IncomingRequest.RejectedDescription"><source>Declined requests can be accepted anytime later</source><translation>يمكن قبول الطلبات المرفوضة لاحقًا في أي وقت</translation></message>
<message id="FriendRequest.IncomingRequest.RejectedTitle"><source>Request previously declined</source><translation>تم رفض الطلب سابقًا</translation></message>
<message id="FriendRequest.IncomingRequest.Title"><source>%@ wants to add you as a contact</source><translation>يريد %@ إضافتك كجهة اتصال</translation></message>
<message id="FriendRequest.Message.Accepted"><source>%@ added to contacts</source><translation>تمت إضافة %@ إلى جهات الاتصال</translation></message>
<message id="FriendRequest.OutgoingRequest.Title"><source>Send a contact request?</source><translation>إرسال طلب اتصال؟</translation></message>
<message id="FriendRequest.OutgoungRequest.RejectedDescription"><source>%@ declined your contact request</source><translation>رفض %@ طلب الاتصال الخاص بك</translation></message>
<message id="FriendRequest.UndoRejected.Label"><source>Request declined</source><translation>تم رفض الطلب</translation></message>
<message id="FriendRequestController.cancelRequest"><source>Cancel request</source><translation>إلغاء الطلب</translation></message>
<message id="FriendRequestController.contactRequesCancelledDescription"><source>%@ declined request</source><translation>رفض %@ الطلب</translation></message>
<message id="FriendRequestController.contactRequestApprovedDescription"><source>If %@ accepts your request, you'll be added to their contact list. After that you can start communication</source><translation>إذا قبل %@ طلبك، ستُضاف إلى قائمة جهات اتصاله. بعد ذلك يمكنكما بدء التواصل</translation></message>
<message id="FriendRequestController.requestCancelled"><source>Request declined</source><translation>تم رفض الطلب</translation></message>
<message id="FriendRequestController.requestSent"><source>Request sent</source><translation>تم إرسال الطلب</translation></message>
<message id="FriendRequestList.Placeholder.Outgoing.Message"><source>After you send a contact request, it will appear here</source><translation>بعد أن ترسل طلب اتصال سيظهر هنا</translation></message>
<message id="FriendRequestList.Placeholder.Outgoing.Title"><source>No sent requests</source><translation>لا توجد طلبات مرسلة</translation></message>
<message id="FriendRequestList.Placeholder.Pending.Message"><source>You have no contact requests yet. Once you receive them, they'll appear here</source><translation>ليست لديك طلبات اتصال بعد. ستظهر هنا عندما تصلك</translation></message>
<message id="FriendRequestList.Placeholder.Rejected.Message"><source>After you decline a request, it will appear here</source><translation>بعد أن ترفض طلبًا سيظهر هنا</translation></message>
<message id="FriendRequestList.Placeholder.Rejected.Title"><source>No declined requests</source><translation>لا توجد طلبات مرفوضة</translation></message>
<message id="FriendRequestList.Rejected.Tip"><source>Here you can find the requests you've declined</source><translation>هنا تجد الطلبات التي رفضتها</translation></message>
<message id="FriendRequestList.TabName.Requests"><source>Requests</source><translation>الطلبات</translation></message>
<message id="FriendWarning.Generic.Description"><source>Can't call until user accepts</source><translation>لا يمكن الاتصال قبل أن يقبل المستخدم</translation></message>
<message id="FriendWarning.Generic.Title"><source>The user hasn’t accepted the contact request</source><translation>لم يقبل المستخدم طلب الاتصال</translation></message>
<message id="FriendWarning.Incoming.Description"><source>You can’t make a call until you accept the contact request</source><translation>لا يمكنك إجراء مكالمة قبل أن تقبل طلب الاتصال</translation></message>
<message id="FriendWarning.Incoming.Title"><source>Confirm contact request</source><translation>تأكيد طلب الاتصال</translation></message>
<message id="GroupCall.Participants.AddParticipants"><source>Choose who you want to add</source><translation>اختر من تريد إضافته</translation></message>
<message id="GroupCall.Participants.Connected"><source>Connected</source><translation type="unfinished">متصل</translation></message>
<message id="GroupCall.Participants.NotConnected"><source>Not connected</source><translation>غير متصلين</translation></message>
<message id="GroupCall.WaitingForParticipants"><source>Waiting for members</source><translation>بانتظار الأعضاء</translation></message>
<message id="GroupCallSettingsViewController.AddNewMember"><source>Add member</source><translation>إضافة عضو</translation></message>
<message id="GroupChatCreate.titleFieldPlaceholder"><source>Group chat name</source><translation>اسم الدردشة الجماعية</translation></message>
<message id="GroupChatSettingsViewController.Alert.Button.LeaveGroupAction"><source>Leave</source><translation>مغادرة</translation></message>
<message id="GroupChatSettingsViewController.Alert.Description.DeleteGroup"><source>The chat will be deleted from all users. All messages and data will be irretrievably lost</source><translation type="unfinished"></translation></message>
<message id="GroupChatSettingsViewController.Alert.Message.LeaveGroupAction"><source>The chat will be removed from your device</source><translation>ستُحذف الدردشة من جهازك</translation></message>
<message id="GroupChatSettingsViewController.Alert.Title.DeleteGroup"><source>Are you sure you want to delete the group?</source><translation type="unfinished"></translation></message>
<message id="GroupChatSettingsViewController.Alert.Title.DeleteUser"><source>Delete user?</source><translation>حذف المستخدم؟</translation></message>
<message id="GroupChatSettingsViewController.ListView.Section.Users"><source>Not added as a contact</source><translation>ليست مضافة كجهة اتصال</translation></message>
<message id="GroupChatSettingsViewController.SwipeMenu.DeleteAllGroupAction"><source>Delete group</source><translation>حذف المجموعة</translation></message>
<message id="GroupChatSettingsViewController.SwipeMenu.Leave"><source>Leave</source><translation>مغادرة</translation></message>
<message id="GroupChatSettingsViewController.SwipeMenu.LeaveGroupAction"><source>Leave group</source><translation>مغادرة المجموعة</translation></message>
<message id="GroupMemberChangeInfo.invite"><source>%@ added %@</source><translation>%@ أضاف %@</translation></message>
<message id="GroupMemberChangeInfo.leave"><source>%@ left the group</source><translation>%@ غادر المجموعة</translation></message>
<message id="GroupMemberChangeInfo.remove"><source>%@ removed %@</source><translation>%@ أزال %@</translation></message>
<message id="GroupMemberChangeInfo.transferOwnership"><source>%@ is now a group owner</source><translation>%@ أصبح مالك المجموعة</translation></message>
<message id="HardUpdateDialog.CloseButton"><source>Close the app</source><translation>إغلاق التطبيق</translation></message>
<message id="HardUpdateDialog.CurrentVersion"><source>Your version:</source><translation>إصدارك:</translation></message>
<message id="HardUpdateDialog.DownloadingError.CloseButton"><source>Close application</source><translation>إغلاق التطبيق</translation></message>
<message id="HardUpdateDialog.DownloadingError.RetryButton"><source>Try again</source><translation>إعادة المحاولة</translation></message>
<message id="HardUpdateDialog.DownloadingHint"><source>Please do not close the application until the file download is complete. The application will restart after the download</source><translation>يُرجى عدم إغلاق التطبيق حتى يكتمل تنزيل الملف. سيُعاد تشغيل التطبيق بعد التنزيل</translation></message>
<message id="HardUpdateDialog.Hint"><source>Install the latest version to continue working</source><translation>ثبّت أحدث إصدار لمتابعة العمل</translation></message>
<message id="HardUpdateDialog.InstallButton"><source>Install</source><translation>تثبيت</translation></message>
<message id="HardUpdateDialog.LatestVersion"><source>Latest Version:</source><translation>أحدث إصدار:</translation></message>
<message id="HardUpdateDialog.Title"><source>Your version of the app is outdated and no longer supported</source><translation>إصدار التطبيق لديك قديم ولم يعد مدعومًا</translation></message>
<message id="HideChatMessage.ChatHidden"><source>Chat was hidden</source><translation type="unfinished"></translation></message>
<message id="HideChatMessage.ChatNotHidden"><source>Chat is no longer hidden</source><translation type="unfinished"></translation></message>
<message id="HideChatMessage.PasswordSet"><source>Hiding password was set</source><translation type="unfinished"></translation></message>
<message id="HideEntryPopup.ContinueButton"><source>Continue</source><translation type="unfinished">متابعة</translation></message>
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
<message id="HideEntryPopup.SetPinButton"><source>Turn Hiding Passcode On</source><translation type="unfinished">تفعيل رمز الإخفاء</translation></message>
<message id="HideEntryPopup.SetPinTitle"><source>Contacts and chats hiding passcode</source><translation type="unfinished"></translation></message>
<message id="HostsSettingsViewController.Buttons.Default"><source>Default</source><translation>افتراضي</translation></message>
<message id="ImportContactViewController.Alert.Message.YourContact"><source>You can’t add yourself in contacts!</source><translation>لا يمكنك إضافة نفسك إلى جهات الاتصال!</translation></message>
<message id="Invitation.LanguageButton"><source>Invitation language</source><translation>لغة الدعوة</translation></message>
<message id="Invitation.LanguageTitle"><source>Invitation language</source><translation>لغة الدعوة</translation></message>
<message id="Invitation.Message"><source>Hello!\n\n%@ invites you to join Vorlane - a completely anonymous messenger that works by invitation only!\n\nIt doesn't use your mobile number or email, never collects your personal data, and stores chat history only on your device.\nYou are invisible to everyone until you invite and approve a contact.\n\nTo start our communication, please follow the instructions below:\n\n 1.Install Vorlane:\n\niOS: https://apps.apple.com/app/vorlane/id6450000000\n\nAndroid:\n\nhttps://play.google.com/store/apps/details?id=dwel.vorlane\n\nOther: https://vorlane.app/install\n\nAfter installation, return to this invitation and proceed to step 2.\n\n2. Add %@ as a contact:\n\n%@\n\nAdditional information:\nhttps://vorlane.app</source><translation>مرحبًا!\n\nيدعوك %@ للانضمام إلى Vorlane - تطبيق مراسلة مجهول تمامًا يعمل بالدعوة فقط!\n\nلا يستخدم رقم هاتفك أو بريدك الإلكتروني، ولا يجمع بياناتك الشخصية أبدًا، ويحفظ سجل الدردشات على جهازك فقط.\nلن يراك أحد حتى تدعو جهة اتصال وتوافق عليها.\n\nلبدء تواصلنا، يرجى اتباع التعليمات أدناه:\n\n 1.ثبّت Vorlane:\n\niOS: https://apps.apple.com/app/vorlane/id6450000000\n\nAndroid:\n\nhttps://play.google.com/store/apps/details?id=dwel.vorlane\n\nأخرى: https://vorlane.app/install\n\nبعد التثبيت، عد إلى هذه الدعوة وانتقل إلى الخطوة 2.\n\n2. أضف %@ كجهة اتصال:\n\n%@\n\nمعلومات إضافية:\nhttps://vorlane.app</translation></message>
<message id="Invitation.PreviewTitle"><source>Invitation preview</source><translation>معاينة الدعوة</translation></message>
<message id="Invitation.Title"><source>Invitation</source><translation>دعوة</translation></message>
<message id="LanguageSettingsViewController.ar_subtitle"><source>اللغة العربية</source><translation>اللغة العربية</translation></message>
<message id="LanguageSettingsViewController.ar_title"><source>Arabic</source><translation>العربية</translation></message>
<message id="LanguageSettingsViewController.en_subtitle"><source>English</source><translation>English</translation></message>
<message id="LanguageSettingsViewController.en_title"><source>English</source><translation>الإنجليزية</translation></message>
<message id="LanguageSettingsViewController.ru_subtitle"><source>Русский</source><translation>Русский</translation></message>
<message id="LanguageSettingsViewController.ru_title"><source>Russian</source><translation>الروسية</translation></message>
<message id="LanguageSettingsViewController.system_subtitle"><source>System language settings</source><translation>لغة النظام</translation></message>
<message id="LanguageSettingsViewController.system_title"><source>System language</source><translation>لغة النظام</translation></message>
<message id="LanguageSettingsViewController.title"><source>Language</source><translation>اللغة</translation></message>
<message id="LastSeenLabel.Date"><source>last seen %1</source><translation>آخر ظهور %1</translation></message>
<message id="LastSeenLabel.Hours"><source>last seen %1 hours ago</source><translation>آخر ظهور منذ %1 ساعة</translation></message>
<message id="LastSeenLabel.LongTimeAgo"><source>Last seen a long time ago</source><translation>آخر ظهور منذ زمن بعيد</translation></message>
<message id="LastSeenLabel.Minutes"><source>last seen %1 min. ago</source><translation>آخر ظهور منذ %1 دقيقة</translation></message>
<message id="LastSeenLabel.Weekday1"><source>last seen monday, %1</source><translation>آخر ظهور يوم الاثنين، %1</translation></message>
<message id="LastSeenLabel.Weekday2"><source>last seen tuesday, %1</source><translation>آخر ظهور يوم الثلاثاء، %1</translation></message>
<message id="LastSeenLabel.Weekday3"><source>last seen wednesday, %1</source><translation>آخر ظهور يوم الأربعاء، %1</translation></message>
<message id="LastSeenLabel.Weekday4"><source>last seen thursday, %1</source><translation>آخر ظهور يوم الخميس، %1</translation></message>
<message id="LastSeenLabel.Weekday5"><source>last seen friday, %1</source><translation>آخر ظهور يوم الجمعة، %1</translation></message>
<message id="LastSeenLabel.Weekday6"><source>last seen saturday, %1</source><translation>آخر ظهور يوم السبت، %1</translation></message>
<message id="LastSeenLabel.Weekday7"><source>last seen sunday, %1</source><translation>آخر ظهور يوم الأحد، %1</translation></message>
<message id="LastSeenLabel.Yesterday"><source>last seen yesterday, %1</source><translation>آخر ظهور أمس، %1</translation></message>
<message id="LinkPage.FaqLink"><source>Open the FAQ here</source><translation type="unfinished"></translation></message>
<message id="LinkPage.FirstStep.Hint"><source>If there is no Vorlane on the phone</source><translation type="unfinished"></translation></message>
<message id="LinkPage.FirstStep.Link"><source>download it here</source><translation type="unfinished"></translation></message>
<message id="LinkPage.FirstStep.Title"><source>Open Vorlane on your phone</source><translation type="unfinished">افتح Vorlane على هاتفك</translation></message>
<message id="LinkPage.ProblemsHint"><source>Having problems?</source><translation type="unfinished"></translation></message>
<message id="LinkPage.QrCodeUpdateIntervalLabel"><source>Update in</source><translation type="unfinished"></translation></message>
<message id="LinkPage.SecondStep.DevicesMenu"><source>Devices</source><translation type="unfinished">الأجهزة</translation></message>
<message id="LinkPage.SecondStep.LinkDevice"><source>Connect the device</source><translation type="unfinished"></translation></message>
<message id="LinkPage.SecondStep.SettingsMenu"><source>Settings</source><translation type="unfinished">الإعدادات</translation></message>
<message id="LinkPage.SecondStep.Title"><source>Go to</source><translation type="unfinished">انتقل إلى</translation></message>
<message id="LinkPage.ThirdStep.Title"><source>Point your phone camera at this screen and scan the QR code</source><translation type="unfinished"></translation></message>
<message id="MainTabBarController.calls"><source>Calls</source><translation>المكالمات</translation></message>
<message id="MainTabBarController.myContact"><source>My Contact</source><translation>جهة اتصالي</translation></message>
<message id="MainTabBarController.tabChats"><source>Chats</source><translation>المحادثات</translation></message>
<message id="MainTabBarController.tabContacts"><source>Contacts</source><translation>جهات الاتصال</translation></message>
<message id="MainTabBarController.tabMain"><source>Home</source><translation>الرئيسية</translation></message>
<message id="MainTabBarController.tabSettings"><source>Settings</source><translation>الإعدادات</translation></message>
<message id="MainWindow.Title"><source>Vorlane</source><translation type="unfinished"></translation></message>
<message id="MediaMessage.Processing"><source>Processing</source><translation>جارٍ المعالجة</translation></message>
<message id="Message.madeScreenshot"><source>made a screenshot</source><translation>التقط لقطة شاشة</translation></message>
<message id="MessageFieldMenu.Copy"><source>Copy</source><translation>نسخ</translation></message>
<message id="MessageFieldMenu.Cut"><source>Cut</source><translation>قص</translation></message>
<message id="MessageFieldMenu.Delete"><source>Delete</source><translation>حذف</translation></message>
<message id="MessageFieldMenu.Paste"><source>Paste</source><translation>لصق</translation></message>
<message id="MessageFieldMenu.SelectAll"><source>Select all</source><translation>تحديد الكل</translation></message>
<message id="MessageInfoViewController.More"><source>More</source><translation>المزيد</translation></message>
<message id="MessageSearch.Messages"><source>Messages</source><translation type="unfinished"></translation></message>
<message id="MessageSearch.NoFiles"><source>No files</source><translation type="unfinished"></translation></message>
<message id="MessageSearch.NoLinks"><source>No links</source><translation type="unfinished"></translation></message>
<message id="MessageSearch.NoMedia"><source>No media</source><translation type="unfinished"></translation></message>
<message id="MessageSearch.NoMessages"><source>No messages</source><translation type="unfinished">لا توجد رسائل</translation></message>
<message id="MessageSearch.NoResults"><source>No results</source><translation type="unfinished"></translation></message>
<message id="MessageSearch.TabBar.Chats"><source>Chats</source><translation type="unfinished">المحادثات</translation></message>
<message id="MessageSearch.TabBar.Files"><source>Files</source><translation type="unfinished">الملفات</translation></message>
<message id="MessageSearch.TabBar.Links"><source>Links</source><translation type="unfinished"></translation></message>
<message id="MessageSearch.TabBar.Media"><source>Media</source><translation type="unfinished"></translation></message>
<message id="NaturalFormatter.Today"><source>Today</source><translation>اليوم</translation></message>
<message id="NaturalFormatter.Yesterday"><source>Yesterday</source><translation type="unfinished"></translation></message>
<message id="NewCallMenu.NewCallButton"><source>Create a personal call</source><translation>إنشاء مكالمة شخصية</translation></message>
<message id="NewCallMenu.NewGroupCallButton"><source>Create conference call</source><translation>إنشاء مكالمة جماعية</translation></message>
<message id="Notification.NewMessage"><source>New message</source><translation>رسالة جديدة</translation></message>
<message id="NotificationPermissionAlertCell.description"><source>Notifications are disabled. You might miss an important call or message. Enable it in your device's system settings</source><translation>الإشعارات معطّلة. قد تفوتك مكالمة أو رسالة مهمة. فعّلها من إعدادات سطح المكتب</translation></message>
<message id="NotificationPermissionAlertCell.title"><source>Enable notifications</source><translation>تفعيل الإشعارات</translation></message>
<message id="NotificationsPermissionPopup.Button.Settings"><source>Go to Settings</source><translation>فتح الإعدادات</translation></message>
<message id="NotificationsPermissionPopup.Calls"><source>Call notifications</source><translation>إشعارات المكالمات</translation></message>
<message id="NotificationsPermissionPopup.Footer"><source>Go to your device's system settings to enable notifications</source><translation>افتح إعدادات سطح المكتب لتفعيل الإشعارات</translation></message>
<message id="NotificationsPermissionPopup.Invites"><source>Group chat invite notifications</source><translation>إشعارات الدعوات إلى الدردشات الجماعية</translation></message>
<message id="NotificationsPermissionPopup.Messages"><source>Message notifications</source><translation>إشعارات الرسائل</translation></message>
<message id="NotificationsPermissionPopup.Subtitle"><source>Allow Vorlane to send you notifications so you don't miss important events</source><translation>اسمح لـ Vorlane بإرسال الإشعارات إليك حتى لا تفوتك الأحداث المهمة</translation></message>
<message id="NotificationsPermissionPopup.Title"><source>Enable notifications for Vorlane</source><translation>فعّل الإشعارات لـ Vorlane</translation></message>
<message id="OldSystemVersionPopup.Hint"><source>To update Vorlane requires</source><translation>يتطلب تحديث Vorlane</translation></message>
<message id="OldSystemVersionPopup.Hint.HigherVersion"><source>or higher</source><translation>أو أحدث</translation></message>
<message id="OldSystemVersionPopup.Title"><source>Your operating system version is no longer supported</source><translation>إصدار نظام التشغيل لديك لم يعد مدعومًا</translation></message>
<message id="Onboarding.NewFeature.Title"><source>New Vorlane feature</source><translation>ميزة جديدة في Vorlane</translation></message>
<message id="Onboarding.PremiumHQ.DefaultQuality.Description"><source>Default</source><translation>افتراضي</translation></message>
<message id="Onboarding.PremiumHQ.DefaultQuality.Title"><source>Compressed quality</source><translation>جودة مضغوطة</translation></message>
<message id="Onboarding.PremiumHQ.Description"><source>You can now choose the quality of photos and videos. Tap the HQ quality button to switch modes.</source><translation>يمكنك الآن اختيار جودة الصور ومقاطع الفيديو. اضغط زر HQ للتبديل بين الوضعين.</translation></message>
<message id="Onboarding.PremiumHQ.HighQuality.Title"><source>Original quality</source><translation>الجودة الأصلية</translation></message>
<message id="OpenLocationDialog.Hint"><source>Geolocation will be opened in the default browser</source><translation>سيُفتح الموقع في المتصفح الافتراضي</translation></message>
<message id="OpenLocationDialog.Title"><source>Open geolocation in browser?</source><translation>فتح الموقع في المتصفح؟</translation></message>
<message id="Page.BetaButton"><source>About the beta</source><translation>حول النسخة التجريبية</translation></message>
<message id="PasswordField.WrongPasswordLabel"><source>Wrong password</source><translation>كلمة المرور غير صحيحة</translation></message>
<message id="PinEntryPopup.ClearPinDescription"><source>Enter PIN to remove protection</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.ClearPinTitle"><source>Chat protected with PIN</source><translation type="unfinished"></translation></message>
<message id="PinEntryPopup.DeleteConversationCancelButton"><source>Cancel</source><translation type="unfinished">إلغاء</translation></message>
<message id="PinEntryPopup.DeleteConversationDeleteButton"><source>Delete</source><translation type="unfinished">حذف</translation></message>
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
<message id="RemoveCallsDialog.Subtitle.Plural"><source>Call records will be deleted only for you</source><translation>ستُحذف سجلات المكالمات لديك فقط</translation></message>
<message id="RemoveCallsDialog.Subtitle.Singular"><source>Call record will be deleted only for you</source><translation>سيُحذف سجل المكالمة لديك فقط</translation></message>
<message id="RemoveCallsDialog.Title.Plural"><source>Delete all calls?</source><translation>حذف كل المكالمات؟</translation></message>
<message id="RemoveCallsDialog.Title.Singular"><source>Delete call?</source><translation>حذف المكالمة؟</translation></message>
<message id="ReplyView.Audio"><source>Audio</source><translation>صوت</translation></message>
<message id="ReplyView.Call"><source>Call</source><translation>مكالمة</translation></message>
<message id="ReplyView.Contact"><source>Contact</source><translation>جهة اتصال</translation></message>
<message id="ReplyView.Document"><source>File</source><translation>ملف</translation></message>
<message id="ReplyView.Location"><source>Location</source><translation>موقع</translation></message>
<message id="ReplyView.Photo"><source>Photo</source><translation>صورة</translation></message>
<message id="ReplyView.Unsupported"><source>Not supported</source><translation>غير مدعوم</translation></message>
<message id="ReplyView.Video"><source>Video</source><translation>فيديو</translation></message>
<message id="ReplyView.VoiceMessage"><source>Voice Message</source><translation>رسالة صوتية</translation></message>
<message id="RequestPermissionPopup.Hint"><source>Open System Preferences to provide access</source><translation>افتح إعدادات النظام لمنح الإذن</translation></message>
<message id="RequestPermissionPopup.OpenSettingsButton"><source>Settings</source><translation>الإعدادات</translation></message>
<message id="RequestPermissionPopup.Title.Camera"><source>Vorlane needs camera access so that you can make video calls</source><translation>يحتاج Vorlane إلى الوصول إلى الكاميرا لتتمكن من إجراء مكالمات الفيديو</translation></message>
<message id="RequestPermissionPopup.Title.Microphone"><source>Vorlane needs microphone access so that you can make calls</source><translation>يحتاج Vorlane إلى الوصول إلى الميكروفون لتتمكن من إجراء المكالمات</translation></message>
<message id="SearhField.Placeholder"><source>What do you want to find?</source><translation type="unfinished"></translation></message>
<message id="SelectForwadReceiverPopup.Title"><source>Forward to chat...</source><translation>إعادة توجيه إلى محادثة...</translation></message>
<message id="ServerSettingsPopup.InvalidAddress"><source>An http or https address</source><translation>عنوان http أو https</translation></message>
<message id="ServerSettingsPopup.Title"><source>Server settings</source><translation>إعدادات الخادم</translation></message>
<message id="SettignsTab.AppearancePage.ThemeMenu.DarkTheme"><source>Dark theme</source><translation>السمة الداكنة</translation></message>
<message id="SettignsTab.AppearancePage.ThemeMenu.Title"><source>APP THEME</source><translation>سمة التطبيق</translation></message>
<message id="SettignsTab.AppearancePage.Title"><source>Personalisation</source><translation>التخصيص</translation></message>
<message id="SettingTab.MyProfilePage.Title"><source>My profile</source><translation>ملفي الشخصي</translation></message>
<message id="SettingsPage.AppUpdate"><source>Updates</source><translation>التحديثات</translation></message>
<message id="SettingsTab.AutoLockPage.Interval.FiveMinutes"><source>5 minutes</source><translation>5 دقائق</translation></message>
<message id="SettingsTab.AutoLockPage.Interval.Never"><source>Never</source><translation>أبدًا</translation></message>
<message id="SettingsTab.AutoLockPage.Interval.OneMinute"><source>1 minute</source><translation>دقيقة واحدة</translation></message>
<message id="SettingsTab.AutoLockPage.Interval.TenMinutes"><source>10 minutes</source><translation>10 دقائق</translation></message>
<message id="SettingsTab.AutoLockPage.IntervalMenu.Hint"><source>LOCK APPLICATION AFTER INACTIVITY FOR</source><translation>قفل التطبيق بعد عدم النشاط لمدة</translation></message>
<message id="SettingsTab.AutoLockPage.Title"><source>Auto-lock</source><translation>القفل التلقائي</translation></message>
<message id="SettingsTab.AutoLogoutPage.Interval.FiveMinutes"><source>5 minutes</source><translation>5 دقائق</translation></message>
<message id="SettingsTab.AutoLogoutPage.Interval.Never"><source>Never</source><translation>أبدًا</translation></message>
<message id="SettingsTab.AutoLogoutPage.Interval.OneMinute"><source>1 minute</source><translation>دقيقة واحدة</translation></message>
<message id="SettingsTab.AutoLogoutPage.Interval.TenMinutes"><source>10 minutes</source><translation>10 دقائق</translation></message>
<message id="SettingsTab.AutoLogoutPage.IntervalMenu.Hint"><source>AUTOMATICALLY LOGOUT AFTER</source><translation>تسجيل الخروج تلقائيًا بعد</translation></message>
<message id="SettingsTab.AutoLogoutPage.Title"><source>Auto-logout from profile</source><translation>تسجيل الخروج التلقائي من الملف الشخصي</translation></message>
<message id="SettingsTab.MyProfile.EditPopup.Company"><source>Organization</source><translation>المؤسسة</translation></message>
<message id="SettingsTab.MyProfile.EditPopup.CompanyPlaceholder"><source>Place of work</source><translation>مكان العمل</translation></message>
<message id="SettingsTab.MyProfile.EditPopup.Name"><source>Name</source><translation>الاسم</translation></message>
<message id="SettingsTab.MyProfile.EditPopup.NamePlaceholder"><source>Your name</source><translation>اسمك</translation></message>
<message id="SettingsTab.MyProfile.EditPopup.Position"><source>Position</source><translation>المنصب</translation></message>
<message id="SettingsTab.MyProfile.EditPopup.PositionPlaceholder"><source>Your position</source><translation>منصبك</translation></message>
<message id="SettingsTab.MyProfile.EditPopup.Title"><source>Change the data</source><translation>تغيير البيانات</translation></message>
<message id="SettingsTab.MyProfilePage.LogOut"><source>Log out of profile</source><translation>تسجيل الخروج من الملف الشخصي</translation></message>
<message id="SettingsTab.MyProfilePage.LogOutConfirmDialog.DescriptionText"><source>Logging out will delete all data within the app on that device. Your data on your mobile device remains unchanged</source><translation>سيؤدي تسجيل الخروج إلى حذف جميع بيانات التطبيق على هذا الجهاز. تبقى بياناتك على جهازك المحمول دون تغيير</translation></message>
<message id="SettingsTab.MyProfilePage.LogOutConfirmDialog.Logout.ButtonText"><source>Log out</source><translation>تسجيل الخروج</translation></message>
<message id="SettingsTab.MyProfilePage.LogOutConfirmDialog.TitleText"><source>Do you really want to log out of your profile?</source><translation>هل تريد حقًا تسجيل الخروج من ملفك الشخصي؟</translation></message>
<message id="SettingsTab.MyProfilePage.ShareMyContactCard.CopyLink"><source>Copy link</source><translation>نسخ الرابط</translation></message>
<message id="SettingsTab.MyProfilePage.ShareMyContactCard.Hint"><source>INVITATION LINK</source><translation>رابط الدعوة</translation></message>
<message id="SettingsTab.MyProfilePage.ShareMyContactCard.Instruction"><source>Copy the link and send it to the person you want to create a contact with, then wait for your invitation to be accepted.</source><translation>انسخ الرابط وأرسله إلى الشخص الذي تريد إنشاء جهة اتصال معه، ثم انتظر قبول دعوتك.</translation></message>
<message id="SettingsTab.MyProfilePage.ShareMyContactCard.InviteButton"><source>Send invitation</source><translation>إرسال دعوة</translation></message>
<message id="SettingsTab.MyProfilePage.ShareMyContactCard.Title"><source>Link to your contact</source><translation>رابط جهة اتصالك</translation></message>
<message id="SettingsTab.NotificationsPage.CallsPage.HiddenAppMenu.Sound"><source>Ring sound</source><translation>صوت الرنين</translation></message>
<message id="SettingsTab.NotificationsPage.CallsPage.HiddenAppMenu.Title"><source>NOTIFICATIONS IN THE CLOSED APP</source><translation>الإشعارات عندما يكون التطبيق مغلقًا</translation></message>
<message id="SettingsTab.NotificationsPage.CallsPage.OpenedAppMenu.Sound"><source>Ring sound</source><translation>صوت الرنين</translation></message>
<message id="SettingsTab.NotificationsPage.CallsPage.OpenedAppMenu.Title"><source>NOTIFICATIONS IN THE OPENED APP</source><translation>الإشعارات عندما يكون التطبيق مفتوحًا</translation></message>
<message id="SettingsTab.NotificationsPage.CallsPage.Title"><source>Calls</source><translation>المكالمات</translation></message>
<message id="SettingsTab.NotificationsPage.EnableNotifications"><source>Allow notifications</source><translation>السماح بالإشعارات</translation></message>
<message id="SettingsTab.NotificationsPage.GroupChatsPage.HiddenAppMenu.ShowText"><source>Show message text</source><translation>إظهار نص الرسالة</translation></message>
<message id="SettingsTab.NotificationsPage.GroupChatsPage.HiddenAppMenu.Sound"><source>Message sound</source><translation>صوت الرسالة</translation></message>
<message id="SettingsTab.NotificationsPage.GroupChatsPage.HiddenAppMenu.Title"><source>NOTIFICATIONS IN THE CLOSED APP</source><translation>الإشعارات عندما يكون التطبيق مغلقًا</translation></message>
<message id="SettingsTab.NotificationsPage.GroupChatsPage.OpenedAppMenu.ShowText"><source>Show message text</source><translation>إظهار نص الرسالة</translation></message>
<message id="SettingsTab.NotificationsPage.GroupChatsPage.OpenedAppMenu.Sound"><source>Message sound</source><translation>صوت الرسالة</translation></message>
<message id="SettingsTab.NotificationsPage.GroupChatsPage.OpenedAppMenu.Title"><source>NOTIFICATIONS IN THE OPENED APP</source><translation>الإشعارات عندما يكون التطبيق مفتوحًا</translation></message>
<message id="SettingsTab.NotificationsPage.GroupChatsPage.Title"><source>Group chats</source><translation>الدردشات الجماعية</translation></message>
<message id="SettingsTab.NotificationsPage.PrivateChatsPage.HiddenAppMenu.Sound"><source>Message sound</source><translation>صوت الرسالة</translation></message>
<message id="SettingsTab.NotificationsPage.PrivateChatsPage.HiddenAppMenu.Title"><source>NOTIFICATIONS IN THE CLOSED APP</source><translation>الإشعارات عندما يكون التطبيق مغلقًا</translation></message>
<message id="SettingsTab.NotificationsPage.PrivateChatsPage.OpenedAppMenu.ShowText"><source>Show message text</source><translation>إظهار نص الرسالة</translation></message>
<message id="SettingsTab.NotificationsPage.PrivateChatsPage.OpenedAppMenu.Sound"><source>Message sound</source><translation>صوت الرسالة</translation></message>
<message id="SettingsTab.NotificationsPage.PrivateChatsPage.OpenedAppMenu.Title"><source>NOTIFICATIONS IN THE OPENED APP</source><translation>الإشعارات عندما يكون التطبيق مفتوحًا</translation></message>
<message id="SettingsTab.NotificationsPage.PrivateChatsPage.Title"><source>Personal chats</source><translation>الدردشات الشخصية</translation></message>
<message id="SettingsTab.NotificationsPage.ShowSender"><source>Show contact name or chat name in notification</source><translation>إظهار اسم جهة الاتصال أو اسم الدردشة في الإشعار</translation></message>
<message id="SettingsTab.NotificationsPage.Title"><source>Notifications</source><translation>الإشعارات</translation></message>
<message id="SettingsTab.SecurityPage.ChangeHidePassword"><source>Change Hiding Passcode</source><translation>تغيير رمز الإخفاء</translation></message>
<message id="SettingsTab.SecurityPage.SetHidePassword"><source>Turn Hiding Passcode On</source><translation>تفعيل رمز الإخفاء</translation></message>
<message id="SettingsTab.SecurityPage.Title"><source>Security</source><translation>الأمان</translation></message>
<message id="SettingsTab.SupportPage.SupportChat"><source>Support chat and information</source><translation>دردشة الدعم والمعلومات</translation></message>
<message id="SettingsTab.SupportPage.SupportEmail"><source>Send a letter to support</source><translation>إرسال رسالة إلى الدعم</translation></message>
<message id="SettingsTab.SupportPage.Title"><source>Support</source><translation>الدعم</translation></message>
<message id="SettingsTableViewController.ChatBackground"><source>Personalisation</source><translation>التخصيص</translation></message>
<message id="SettingsTableViewController.Language"><source>Language</source><translation>اللغة</translation></message>
<message id="SettingsTableViewController.Notifications"><source>Notifications</source><translation>الإشعارات</translation></message>
<message id="SettingsTableViewController.Security"><source>Security</source><translation>الأمان</translation></message>
<message id="SettingsView.Donate.button"><source>Donate</source><translation>تبرّع</translation></message>
<message id="SettingsView.Donate.description"><source>Your support helps us make Vorlane better. Thank you!</source><translation>دعمك يساعدنا على جعل Vorlane أفضل. شكرًا لك!</translation></message>
<message id="SettingsViewController.Title"><source>Settings</source><translation>الإعدادات</translation></message>
<message id="ShowEntryPopup.GroupDescription"><source>Chat will be visible in chat list</source><translation type="unfinished"></translation></message>
<message id="ShowEntryPopup.GroupTitle"><source>Unhide this chat?</source><translation type="unfinished"></translation></message>
<message id="ShowEntryPopup.UserDescription"><source>Chat and contact will be visible in list</source><translation type="unfinished"></translation></message>
<message id="ShowEntryPopup.UserTitle"><source>Stop hiding chat and contact?</source><translation type="unfinished"></translation></message>
<message id="Snackbar.LinkCopiedMessage"><source>Link copied</source><translation>تم نسخ الرابط</translation></message>
<message id="Stub.ToBeImplemented"><source>To be implemented</source><translation>لم يُنفَّذ بعد</translation></message>
<message id="SuppportMenuTableViewController.Version"><source>Version</source><translation>الإصدار</translation></message>
<message id="Sync.CancelDialog.DescriptionText"><source>All progress will be lost</source><translation>سيضيع كل التقدم</translation></message>
<message id="Sync.CancelDialog.TitleText"><source>Do you really want to cancel synchronization?</source><translation>هل تريد حقًا إلغاء المزامنة؟</translation></message>
<message id="Sync.ErrorArea.ErrorMessage.LabelText"><source>An error occurred</source><translation>حدث خطأ</translation></message>
<message id="Sync.ErrorArea.Retry.ButtonText"><source>Retry</source><translation>إعادة المحاولة</translation></message>
<message id="Sync.PasswordVerify.Cancel.ButtonText"><source>Sign in to another account</source><translation>تسجيل الدخول إلى حساب آخر</translation></message>
<message id="Sync.PasswordVerify.Cancel.ConfirmationText"><source>Are you sure you want to stop synchronization and sign in to another account?</source><translation type="unfinished"></translation></message>
<message id="Sync.PasswordVerify.Input.LabelText"><source>Application password</source><translation>كلمة مرور التطبيق</translation></message>
<message id="Sync.PasswordVerify.PasswordError.LabelText"><source>Incorrect password</source><translation>كلمة مرور غير صحيحة</translation></message>
<message id="Sync.PasswordVerify.Verify.ButtonText"><source>Log in to the application</source><translation>الدخول إلى التطبيق</translation></message>
<message id="Sync.ProgressArea.Cancel.ButtonText"><source>Cancel synchronization</source><translation>إلغاء المزامنة</translation></message>
<message id="Sync.ProgressArea.SyncStatus.Downloading.LabelText"><source>Receiving data (%@%)</source><translation>استلام البيانات (%@%)</translation></message>
<message id="Sync.ProgressArea.SyncStatus.Extracting.LabelText"><source>Data validation</source><translation>التحقق من البيانات</translation></message>
<message id="Sync.ProgressArea.SyncStatus.Importing.LabelText"><source>Data saving</source><translation>حفظ البيانات</translation></message>
<message id="Sync.ProgressArea.SyncStatus.Uploading.LabelText"><source>Waiting for data</source><translation>في انتظار البيانات</translation></message>
<message id="Sync.QRArea.ErrorOccurred.LabelText"><source>There was an error</source><translation type="unfinished"></translation></message>
<message id="Sync.QRArea.NetworkInaccessible.LabelText"><source>No internet connection</source><translation>لا يوجد اتصال بالإنترنت</translation></message>
<message id="Sync.QRArea.RequestUpdate.ButtonText"><source>Update QR code</source><translation>تحديث رمز QR</translation></message>
<message id="Sync.QRArea.UpdateTimer.LabelText"><source>Update via</source><translation>التحديث خلال</translation></message>
<message id="Sync.QRArea.Updating.LabelText"><source>QR code generation</source><translation>إنشاء رمز QR</translation></message>
<message id="Sync.SupportButton.Text"><source>Report a problem</source><translation>الإبلاغ عن مشكلة</translation></message>
<message id="Sync.SupportPopup.CopiedAction.SnackbarText"><source>Data copied to clipboard</source><translation type="unfinished"></translation></message>
<message id="Sync.SupportPopup.ErrorText"><source>An error occurred while sending the message: %1.
Please check your internet connection</source><translation type="unfinished"></translation></message>
<message id="Sync.SupportPopup.IdLabel.Text"><source>ID: %1</source><translation type="unfinished"></translation></message>
<message id="Sync.SupportPopup.LogsHint"><source>The application's logs are attached to the message</source><translation>ستُرفق سجلات التطبيق بالرسالة</translation></message>
<message id="Sync.SupportPopup.PlaceholderText"><source>Enter a message for support</source><translation>اكتب رسالة إلى الدعم</translation></message>
<message id="Sync.SupportPopup.SendingText"><source>Sending message... (%1%)</source><translation type="unfinished"></translation></message>
<message id="Sync.SupportPopup.SuccessText"><source>Technical information successfully sent.

To continue communication, write to us in the Vorlane mobile version support chat.
To help us identify you, please be sure to include</source><translation type="unfinished"></translation></message>
<message id="Sync.SupportPopup.TimeLabel.Text"><source>Time: %1</source><translation type="unfinished"></translation></message>
<message id="Sync.WelcomeArea.Step1.ExtraText"><source>If Vorlane is not installed on your phone, %@ to copy and send to your phone the link to download the app</source><translation type="unfinished"></translation></message>
<message id="Sync.WelcomeArea.Step1.LinkText"><source>click here</source><translation type="unfinished"></translation></message>
<message id="Sync.WelcomeArea.Step1.MainText"><source>Open Vorlane on your phone</source><translation>افتح Vorlane على هاتفك</translation></message>
<message id="Sync.WelcomeArea.Step2.MainText"><source>Go to</source><translation>انتقل إلى</translation></message>
<message id="Sync.WelcomeArea.Step3.MainText"><source>Point your phone's camera at this screen and scan the QR code</source><translation>وجّه كاميرا هاتفك إلى هذه الشاشة وامسح رمز QR</translation></message>
<message id="Sync.WelcomeArea.TitleText"><source>Welcome to Vorlane</source><translation>مرحبًا بك في Vorlane</translation></message>
<message id="SyncedDevicesContentView.actionButton"><source>Link device</source><translation>ربط جهاز</translation></message>
<message id="SyncedDevicesContentView.title"><source>Devices</source><translation>الأجهزة</translation></message>
<message id="UserRequestDrawer.alertSaveAsTemplate.description"><source>Previous template will be deleted</source><translation>سيُحذف القالب السابق</translation></message>
<message id="UserRequestDrawer.alertSaveAsTemplate.title"><source>Overwrite message template?</source><translation>استبدال قالب الرسالة؟</translation></message>
<message id="UserRequestDrawer.button.saveTextAsTemplate"><source>Save text as template</source><translation>حفظ النص كقالب</translation></message>
<message id="UserRequestDrawer.button.sendRequest"><source>Send request</source><translation>إرسال الطلب</translation></message>
<message id="UserRequestDrawer.button.textSavedAsTemplate"><source>Text saved as template</source><translation>حُفظ النص كقالب</translation></message>
<message id="UserRequestDrawer.error.textIsEmpty"><source>You can't send a request without a text</source><translation>لا يمكنك إرسال طلب بلا نص</translation></message>
<message id="UserRequestDrawer.insertSavedTemplate"><source>Insert text from saved template?</source><translation>إدراج النص من القالب المحفوظ؟</translation></message>
<message id="UserRequestDrawer.textPlaceholder"><source>Introduce yourself so the other person knows who you are…</source><translation>عرّف بنفسك ليعرف الطرف الآخر من أنت…</translation></message>
<message id="UserRequestDrawer.title"><source>Message for %@:</source><translation>رسالة إلى %@:</translation></message>
<message id="UserRequestList.Tab.Outgoing"><source>Outgoing</source><translation>الصادرة</translation></message>
<message id="UserRequestList.Tab.Pending"><source>Incoming</source><translation>الواردة</translation></message>
<message id="UserRequestList.Tab.Rejected"><source>Declined</source><translation>المرفوضة</translation></message>
<message id="UserView.button.addToContacts"><source>Add to contacts</source><translation>إضافة إلى جهات الاتصال</translation></message>
<message id="VoiceCallViewController.Calling"><source>Calling...</source><translation>جارٍ الاتصال...</translation></message>
<message id="VoiceCallViewController.Connecting"><source>Establishing secured connection</source><translation>جارٍ إنشاء اتصال آمن</translation></message>
<message id="VoiceCallViewController.Dialing"><source>Calling</source><translation>جارٍ الاتصال</translation></message>
<message id="VoiceCallViewController.OutgoingCall"><source>Outgoing call</source><translation>مكالمة صادرة</translation></message>
<message id="VoiceCallViewController.incomingCall"><source>Incoming call</source><translation>مكالمة واردة</translation></message>
<message id="alert.copied"><source>Copied</source><translation>تم النسخ</translation></message>
<message id="alert.error"><source>Error</source><translation>خطأ</translation></message>
<message id="button.add"><source>Add</source><translation>إضافة</translation></message>
<message id="button.cancel"><source>Cancel</source><translation>إلغاء</translation></message>
<message id="button.close"><source>Close</source><translation type="unfinished"></translation></message>
<message id="button.continue"><source>Continue</source><translation>متابعة</translation></message>
<message id="button.delete"><source>Delete</source><translation>حذف</translation></message>
<message id="button.done"><source>Done</source><translation>تم</translation></message>
<message id="button.goto.settings"><source>Go to Settings</source><translation>فتح الإعدادات</translation></message>
<message id="button.next"><source>Next</source><translation>التالي</translation></message>
<message id="button.no"><source>No</source><translation>لا</translation></message>
<message id="button.ok"><source>OK</source><translation>حسنًا</translation></message>
<message id="button.paste"><source>Paste</source><translation>لصق</translation></message>
<message id="button.reject"><source>Reject</source><translation>رفض</translation></message>
<message id="button.save"><source>Save</source><translation>حفظ</translation></message>
<message id="button.yes"><source>Yes</source><translation>نعم</translation></message>
<message id="confirm"><source>Confirm</source><translation>تأكيد</translation></message>
<message id="contacts.title"><source>Contacts</source><translation>جهات الاتصال</translation></message>
<message id="done"><source>Done</source><translation>تم</translation></message>
<message id="edit"><source>Edit</source><translation>تعديل</translation></message>
<message id="no_results_found"><source>No results found</source><translation>لم يتم العثور على نتائج</translation></message>
<message id="onboarding.skip"><source>Skip</source><translation>تخطي</translation></message>
<message id="placeholder.search"><source>Search</source><translation>بحث</translation></message>
<message id="send.send"><source>Send</source><translation>إرسال</translation></message>
<message id="transactions.types.incoming"><source>Received</source><translation>مستلمة</translation></message>
<message id="transactions.types.outgoing"><source>Sent</source><translation type="unfinished">تم الإرسال</translation></message>
<message id="Ок"><source>Ок</source><translation type="unfinished"></translation></message>
<message id="Синхронизация"><source>Linked devices</source><translation>الأجهزة المرتبطة</translation></message>
</context>
</TS>
